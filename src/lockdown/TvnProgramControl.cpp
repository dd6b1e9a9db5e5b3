#include "lockdown/TvnProgramControl.h"

#include "core/Events.h"
#include "lockdown/LockdownLog.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace quaylo {

namespace {

constexpr int kStopPollMs = 20;

bool startDetached(const QString &program)
{
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

} // namespace

TvnProgramControl::TvnProgramControl(platform::WindowSystem *windows, QObject *parent)
    : QObject(parent), StartProgram(startDetached), m_windows(windows)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { Tick(); }); });
}

void TvnProgramControl::setEnabled(bool enabled)
{
    m_enabled = enabled && m_windows;
    if (m_enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void TvnProgramControl::Poke()
{
    if (m_enabled && !m_timer.isActive())
        m_timer.start();
}

std::optional<platform::WindowInfo> TvnProgramControl::watchedWindow()
{
    if (!m_windows)
        return std::nullopt;
    const std::string title = WinTitle.toStdString();
    for (platform::WindowInfo &window : m_windows->topLevelWindows()) {
        if (window.caption == title)
            return std::move(window);
    }
    return std::nullopt;
}

void TvnProgramControl::Tick()
{
    m_countdown -= Interval();
    if (m_countdown > 0)
        return;
    const auto window = watchedWindow();
    if (!window) {
        m_countdown = StartGraceMs;
        if (QFileInfo(DefaultExeName).isFile()) {
            qCInfo(lcLockdown).noquote() << "the watched program has no window, starting" << DefaultExeName;
            if (!StartProgram(DefaultExeName))
                qCWarning(lcLockdown).noquote() << "cannot start" << DefaultExeName;
        } else if (m_changeDriven) {
            m_timer.stop(); // nothing to start: the next change of the desktop looks again
        }
        return;
    }
    if (ControlWinResponding && !m_windows->responds(window->handle, WinRespondingTimeout)) {
        qCWarning(lcLockdown).noquote() << "the watched program does not answer, it is ended:" << WinTitle;
        Stop();
        setEnabled(true); // a later tick starts it anew
        return;
    }
    if (m_changeDriven && !ControlWinResponding)
        m_timer.stop(); // its window is there: nothing to do until the desktop changes
}

int TvnProgramControl::Stop()
{
    setEnabled(false);
    m_countdown = 0;
    const auto window = watchedWindow();
    if (!window)
        return 0;
    const QString fileName = QFileInfo(ExeName).fileName();
    if (window->pid == m_windows->currentProcessId() || fileName.compare(u"Explorer.EXE", Qt::CaseInsensitive) == 0
        || ExeName.isEmpty() || ExeName == u"~") {
        m_windows->closeWindow(window->handle);
        return 1;
    }
    auto process = m_windows->openProcess(window->pid);
    if (!process)
        return 0;
    for (const platform::WindowInfo &other : m_windows->topLevelWindows()) {
        if (other.pid == window->pid)
            m_windows->closeWindow(other.handle);
    }
    // The kiosk closes (or the PC goes down) right after this: the wait is short and bounded.
    for (int waited = 0; waited < StopWaitMs; waited += kStopPollMs) {
        if (process->ended())
            return 1;
        QThread::msleep(kStopPollMs);
    }
    if (process->ended())
        return 1;
    return process->terminate() ? 2 : 0;
}

} // namespace quaylo
