/*
 * Fills the bundle through which the editor reaches the computer: paths built from the running
 * program's own folder, opened platform objects, and small functions that ask the system at the
 * moment they are called. A missing service manager is not fatal: it leaves a warning and a null
 * pointer, which users of the bundle have to test for.
 */
#include "config-editor/EditorSystem.h"

#include "config-editor/ConfigEditorLog.h"
#include "core/ProgramFiles.h"
#include "kiosk/windows/LogonWindowTitle.h"
#include "platform/SerialPorts.h"
#include "platform/ServiceSupport.h"
#include "platform/SystemIdentity.h"
#include "platform/UserShell.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>

namespace quaylo {

const char *const TerminalServiceName = QUAYLO_SERVICE_MANAGER_NAME;
const char *const TerminalServiceDisplayName = "Quaylo Service";

namespace {
// The title of the kiosk's logon window, by which a running kiosk is known.
} // namespace

QString EditorSystem::folder(const QString &name) const
{
    return ProgramDataFolder(programFolder, name);
}

std::unique_ptr<EditorSystem> openMachineSystem()
{
    auto system = std::make_unique<EditorSystem>();
    system->programFolder = QCoreApplication::applicationDirPath();
    const QDir folder(system->programFolder);
    system->kioskProgram = QDir::toNativeSeparators(folder.filePath(QStringLiteral(QUAYLO_KIOSK_PROGRAM)));
    // An empty name must not be joined to the folder: the result would be the folder itself, which
    // exists and would pass for the service's program. Left empty, the field tells KioskSetup that
    // there is no file to look for.
    if (const QString service = QStringLiteral(QUAYLO_SERVICE_PROGRAM); !service.isEmpty())
        system->serviceProgram = QDir::toNativeSeparators(folder.filePath(service));
    system->registry = platform::openSystemRegistry();
    system->autostart = platform::openAutostart();
    system->autoLogon = platform::openAutoLogon();
    system->accounts = platform::openAccounts();
    std::string error;
    system->services = platform::openServiceControl(error);
    if (!system->services)
        qCWarning(lcConfigEditor).noquote() << "no service manager, the terminal service is left as it is:"
                                            << QString::fromStdString(error);
    // Ports and printers are listed anew at each call, so a device connected while the editor is
    // open can appear.
    system->serialPorts = [] { return platform::serialPorts(); };
    system->printers = [] { return QPrinterInfo::availablePrinterNames(); };
    system->kioskRunning = [] {
        std::string why;
        // Connects anew for each question, to the display named in the environment. Without a
        // window system the kiosk counts as not running.
        const auto windows = platform::openWindowSystem(qEnvironmentVariable("DISPLAY").toStdString(), why);
        if (!windows)
            return false;
        for (const platform::WindowInfo &window : windows->topLevelWindows()) {
            // The whole title has to match, and only top-level windows are looked at.
            if (window.caption == kLogonWindowTitle)
                return true;
        }
        return false;
    };
    system->administrator = [] { return platform::runsWithAdministratorRights(); };
    system->addFirewallException = [](const QString &program, const QString &name) {
        return platform::addFirewallException(program.toStdString(), name.toStdString());
    };
    system->openUrl = [](const QUrl &url) {
        std::string why;
        const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (!platform::openAsInvokingUser(target.toStdString(), why))
            qCWarning(lcConfigEditor).noquote() << "cannot open" << target << QString::fromStdString(why);
    };
    return system;
}

} // namespace quaylo
