#include "core/SystemActions.h"

#include "core/CoreLog.h"
#include "core/MessageBus.h"
#include "core/ProgramFiles.h"
#include "platform/SystemIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

namespace quaylo {

namespace {

constexpr int kUndoMs = 60000;

bool g_shuttingDown = false;
bool g_systemScreensaverAllowed = false;
int g_undoMs = kUndoMs;
int g_actionGeneration = 0;

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

HelperLauncher &launcher()
{
    static HelperLauncher current = startDetached;
    return current;
}

void undoIfStillRunning(int generation)
{
    if (generation != g_actionGeneration || !g_shuttingDown)
        return;
    qCWarning(lcCore) << "the system did not end the session after a system action: the terminal takes over again";
    SetShuttingDown(false);
    BroadcastBusMessage(bus::SystemActionFailed);
}

void runSystemAction(bus::Code query, bus::Code announce, const QString &letter)
{
    if (!BroadcastBusMessage(query))
        return;
    // Committing (the logon screen gone, offline) before the helper is known to run would leave
    // the PC open to the customer.
    const HelperLauncher &start = launcher();
    if (!start(ShutdownHelperPath(), {letter, QStringLiteral("2000")})) {
        qCWarning(lcCore).noquote() << "the shutdown helper did not start, nothing is done:" << ShutdownHelperPath();
        return;
    }
    SetShuttingDown(true);
    BroadcastBusMessage(announce);
    QCoreApplication::processEvents();
    const int generation = ++g_actionGeneration;
    QTimer::singleShot(g_undoMs, QCoreApplication::instance(), [generation] { undoIfStillRunning(generation); });
}

} // namespace

bool ShuttingDown()
{
    return g_shuttingDown;
}

void SetShuttingDown(bool value)
{
    g_shuttingDown = value;
}

bool SystemScreensaverAllowed()
{
    return g_systemScreensaverAllowed;
}

void SetSystemScreensaverAllowed(bool value)
{
    g_systemScreensaverAllowed = value;
}

void ShutdownWindows()
{
    runSystemAction(bus::QueryShutdown, bus::ShutdownNow, QStringLiteral("s"));
}

void RestartWindows()
{
    runSystemAction(bus::QueryRestart, bus::RestartNow, QStringLiteral("r"));
}

void LogOffWindows()
{
    runSystemAction(bus::QueryLogOff, bus::LogOffNow, QStringLiteral("l"));
}

void SetSystemActionUndoMs(int ms)
{
    g_undoMs = ms;
}

void SetShutdownHelperLauncher(HelperLauncher start)
{
    launcher() = start ? std::move(start) : HelperLauncher(startDetached);
}

QString ShutdownHelperPath()
{
    return ProgramHelperFile(QString::fromStdString(platform::shutdownHelperFileName()));
}

} // namespace quaylo
