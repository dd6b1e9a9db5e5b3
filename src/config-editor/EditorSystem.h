#pragma once

#include "platform/Accounts.h"
#include "platform/AutoLogon.h"
#include "platform/Autostart.h"
#include "platform/Registry.h"
#include "platform/ServiceControl.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo {

// What the editor touches of the computer besides the terminal's settings: one bundle, so tests
// hand it stand-ins.
struct EditorSystem
{
    // The editor's folder: the kiosk, the service and the shutdown helper lie there, and the
    // folders of the languages and the terms of use.
    QString programFolder;
    // The kiosk program, as the system starts it.
    QString kioskProgram;
    // The service's program, for installing it; empty where the service manager already knows it
    // (Linux: the package brings the unit).
    QString serviceProgram;
    // The terminal's settings store; the write test at start goes to it too.
    std::shared_ptr<platform::Registry> registry;
    std::unique_ptr<platform::Autostart> autostart;
    std::unique_ptr<platform::AutoLogon> autoLogon;
    std::unique_ptr<platform::Accounts> accounts;
    // Null when the service manager cannot be reached.
    std::unique_ptr<platform::ServiceControl> services;
    std::function<std::vector<std::string>()> serialPorts;
    std::function<QStringList()> printers;
    // Whether the kiosk's logon window is on the desktop.
    std::function<bool()> kioskRunning;
    std::function<bool()> administrator;
    std::function<bool(const QString &program, const QString &name)> addFirewallException;
    // Opens a web page or a folder, as the user who started the editor (never as root).
    std::function<void(const QUrl &)> openUrl;

    QString folder(const QString &name) const;
};

// The bundle for this computer, the program folder being the editor's own.
std::unique_ptr<EditorSystem> openMachineSystem();

// The terminal service as the service manager knows it, and as its list shows it.
extern const char *const TerminalServiceName;
extern const char *const TerminalServiceDisplayName;

} // namespace quaylo
