#include "core/SystemActions.h"

#include "core/MessageBus.h"
#include "platform/SystemIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace quaylo {

namespace {

bool g_shuttingDown = false;
bool g_systemScreensaverAllowed = false;

void startDetached(const QString &program, const QStringList &arguments)
{
    // A missing helper simply does nothing, like a failed shell call.
    QProcess::startDetached(program, arguments);
}

HelperLauncher &launcher()
{
    static HelperLauncher current = startDetached;
    return current;
}

void runSystemAction(bus::Code query, bus::Code announce, const QString &letter)
{
    if (!BroadcastBusMessage(query))
        return;
    SetShuttingDown(true);
    BroadcastBusMessage(announce);
    QCoreApplication::processEvents();
    if (const HelperLauncher start = launcher())
        start(ShutdownHelperPath(), {letter, QStringLiteral("2000")});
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

void SetShutdownHelperLauncher(HelperLauncher start)
{
    launcher() = start ? std::move(start) : HelperLauncher(startDetached);
}

QString ShutdownHelperPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromStdString(platform::shutdownHelperFileName()));
}

} // namespace quaylo
