#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace quaylo {

// The operating system ending the kiosk with its session: on Linux the session manager's SIGTERM
// or SIGHUP, which reach the main loop as a readable pipe. Windows asks through the window system
// instead (the program's commit-data request), so there this watches nothing.
class SessionEndWatch : public QObject
{
public:
    explicit SessionEndWatch(std::function<void()> onEnd, QObject *parent = nullptr);

    bool watching() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace quaylo
