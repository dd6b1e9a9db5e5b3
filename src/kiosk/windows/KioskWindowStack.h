#pragma once

#include "platform/WindowStacking.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace quaylo {

// Keeps the kiosk's shown windows above foreign programs' windows, layer by layer: the logon
// screen lowest, then the session bar, the session windows, and the message box and terminate
// dialog on top. Without a backend (no display that allows it) it only keeps the order.
class KioskWindowStack : public QObject
{
public:
    enum Layer { LogonScreen, SessionBar, SessionWindows, Dialogs };

    explicit KioskWindowStack(std::unique_ptr<platform::WindowStacking> backend, QObject *parent = nullptr);

    void add(QWidget *window, Layer layer);
    // The shown windows, lowest first, as last handed to the backend.
    std::vector<QWidget *> shown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> window;
        Layer layer;
    };

    void update();

    std::unique_ptr<platform::WindowStacking> m_backend;
    std::unique_ptr<QSocketNotifier> m_events;
    std::vector<Entry> m_entries;
    QTimer m_pending; // one update for the shows and hides of one pass
};

} // namespace quaylo
