#pragma once

#include "config-editor/EditorSystem.h"
#include "settings/TvnLocalConfig.h"

#include <QStringList>

namespace quaylo {

// The computer's side of a kiosk PC: the kiosk account, the firewall's exceptions, the terminal
// service, the automatic logon and start of the kiosk. Each step logs its failure and the next
// one runs regardless.
class KioskSetup
{
public:
    KioskSetup(EditorSystem &system, TvnLocalConfig &config) : m_system(system), m_config(config) {}

    // At every start of the editor once its checks passed: an identity when there is none, the
    // kiosk account, the exceptions, and the service installed but stopped while the editor is open.
    void PrepareForEditing();
    // When the editor closes: the service installed when it is missing, and started.
    void ResumeService();
    // An installer's whole set-up without a window: `account` becomes the kiosk account, made
    // and logged on automatically, the kiosk starts with every session, the service is
    // installed and running. The steps that failed; empty when everything was done.
    QStringList SetUpKiosk(const QString &account);

    // A new identity, 38 characters with braces, upper-case hexadecimal.
    static QString NewGuid();

private:
    bool ensureGuid();
    bool makeKioskAccount();
    bool addFirewallExceptions();
    // Installs the service when it is not; a missing program leaves it uninstalled.
    bool installService();
    bool serviceProgramPresent() const;

    EditorSystem &m_system;
    TvnLocalConfig &m_config;
};

} // namespace quaylo
