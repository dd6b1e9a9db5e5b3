// quaylo-service: the terminal service, run by the system's service manager with the system's
// rights beside the kiosk.
#include "core/CoreLog.h"
#include "platform/BuildTree.h"
#include "platform/CtrlAltDelSwitch.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceHost.h"
#include "service/ServiceLog.h"
#include "profile/TvnSystemWinSecurityManager.h"
#include "service/TQuayloService.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <cstdio>
#include <cstring>

using namespace quaylo;

namespace {

constexpr char kServiceName[] = "QuayloService";
constexpr char kDisplayName[] = "Quaylo Service";
// What the system's manager knows the service by (Linux: its unit), set by the build.
constexpr char kManagerName[] = QUAYLO_SERVICE_MANAGER_NAME;

// "/" on a kiosk PC; QUAYLO_POLICY_ROOT puts the files below another folder (tests).
std::string policyRoot()
{
    const std::string root = platform::developerOverride("QUAYLO_POLICY_ROOT");
    return root.empty() ? "/" : root;
}

bool hasArgument(int argc, char **argv, const char *wanted)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    }
    return false;
}

// "-install /silent" and "-uninstall /silent": the service set up or taken away; /silent only
// keeps the result off the console.
int installOrUninstall(int argc, char **argv, bool install)
{
    const bool silent = hasArgument(argc, argv, "/silent");
    std::string error;
    auto services = platform::openServiceControl(error);
    bool done = false;
    if (services && install) {
        done = services->install(kManagerName, kDisplayName,
                                 QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString());
    } else if (services) {
        TQuayloService service(nullptr, {});
        service.ServiceBeforeUninstall();
        done = services->uninstall(kManagerName);
    }
    if (!silent)
        std::fprintf(stderr, "%s %s\n", install ? "install:" : "uninstall:", done ? "done" : (error.empty() ? "failed" : error.c_str()));
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread exists: the stop signals are the host's alone.
    std::unique_ptr<platform::ServiceHost> host = platform::openServiceHost(kServiceName);
    useLogFormat();
    useLogFile(QStringLiteral("QuayloSC"));
    useSystemLog(QString::fromLatin1(kManagerName));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-service"));
    if (hasArgument(argc, argv, "-install"))
        return installOrUninstall(argc, argv, true);
    if (hasArgument(argc, argv, "-uninstall"))
        return installOrUninstall(argc, argv, false);

    std::string error;
    TQuayloService::Parts parts;
    parts.spooler = platform::openSpooler(error);
    if (!parts.spooler)
        qCWarning(lcService).noquote() << "no print spooler, so no print work:" << QString::fromStdString(error);
    parts.ctrlAltDel = platform::openCtrlAltDelSwitch(error);
    if (!parts.ctrlAltDel)
        qCWarning(lcService).noquote()
            << "Ctrl+Alt+Del cannot be switched off, the desktop policies alone limit the secure screen:"
            << QString::fromStdString(error);
    parts.services = platform::openServiceControl(error);
    parts.accountActions.tracesProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quaylo-browser-traces"));
    TQuayloService service(nullptr, std::move(parts));
    // The plain manager first, then the 64-bit view's; the plain one also makes the checks'
    // effect on the desktop.
    const std::unique_ptr<platform::DesktopPolicies> desktop = platform::openDesktopPolicies(policyRoot());
    TvnSystemWinSecurityManager SystemWinSecurityManager;
    TvnSystemWinSecurityManagerForWin64 SystemWinSecurityManagerForWin64;
    SystemWinSecurityManager.setDesktopPolicies(desktop.get());
    service.AddSecurityPolicyManager(&SystemWinSecurityManager);
    service.AddSecurityPolicyManager(&SystemWinSecurityManagerForWin64);

    host->begin([&app] { QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection); });
    service.ServiceCreate();
    host->ready();
    qCInfo(lcService) << "the terminal service runs";
    const int result = app.exec();
    host->stopping();
    service.ServiceDestroy();
    qCInfo(lcService) << "the terminal service stopped";
    host->stopped();
    return result;
}
