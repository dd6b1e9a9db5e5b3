#pragma once

#include "platform/WindowSystem.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace quaylo {

// Keeps a companion program running: its window is looked for by its exact title (hidden windows
// too); with none, the program is started again, and a hung one (when asked to test that) is
// ended and started anew.
class TvnProgramControl : public QObject
{
public:
    explicit TvnProgramControl(platform::WindowSystem *windows, QObject *parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Changes of the desktop come as a signal (Poke): while the program's window is there and
    // nothing is to be tested, the timer rests until the next change.
    void setChangeDriven(bool driven) { m_changeDriven = driven; }
    void Poke();
    // Runs while the watchdog looks at intervals; rests between changes when change-driven.
    const QTimer &Timer() const { return m_timer; }
    int Interval() const { return m_timer.interval(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    QString ExeName;
    QString DefaultExeName;
    QString WinTitle;
    bool ControlWinResponding = false;
    int WinRespondingTimeout = 3000;
    // How long Stop waits for the program to end after its windows were asked to close.
    int StopWaitMs = 1000;
    // How long the watchdog gives a program it started to show its window.
    int StartGraceMs = 2000;
    // Starts a program file, as the shell would; replaceable in tests.
    std::function<bool(const QString &program)> StartProgram;

    // Closes the watched program and stops watching. 0: no window, or the program could not be
    // opened or ended; 1: closed; 2: ended by force.
    int Stop();
    // One tick of the timer.
    void Tick();

private:
    std::optional<platform::WindowInfo> watchedWindow();

    platform::WindowSystem *m_windows;
    QTimer m_timer;
    int m_countdown = 0;
    bool m_enabled = false;
    bool m_changeDriven = false;
};

} // namespace quaylo
