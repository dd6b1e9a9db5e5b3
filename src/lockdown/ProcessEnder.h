#pragma once

#include "lockdown/TvnWindowItem.h"
#include "platform/WindowSystem.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace quaylo {

// Ends the program of a window: its windows are asked to close, and a program still running after
// the wait is ended by force. The wait never blocks the main thread: the deadline is checked by a
// timer that runs only while some program is being ended.
class ProcessEnder : public QObject
{
public:
    // 1: ended (or left alone: protected, or only asked to close); 2: ended by force; 0: could not.
    using Done = std::function<void(int result)>;

    explicit ProcessEnder(platform::WindowSystem &system, QObject *parent = nullptr);

    // 1000 ms in service.
    int WaitMs = 1000;
    // How often a waiting program is looked at.
    QTimer &CheckTimer() { return m_check; }

    // The window's KillProcess. `done` hears the result, at once or when the wait is over.
    void KillProcess(const TvnWindowItem &item, Done done = {});
    // Programs never ended, by their executable's name (letter case aside).
    static bool isProtected(const QString &exeName);
    bool ending(std::uint32_t pid) const;

private:
    struct Ending
    {
        std::uint32_t pid;
        std::unique_ptr<platform::ProcessHandle> process;
        QDeadlineTimer deadline;
        Done done;
    };

    void check();

    platform::WindowSystem &m_system;
    QTimer m_check;
    std::vector<Ending> m_endings;
};

} // namespace quaylo
