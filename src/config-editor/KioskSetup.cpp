/*
 * Readies the computer for the kiosk: identity, account, automatic logon, autostart, firewall and
 * service. The small steps report success as a bool, and an identity or service already there is
 * kept, so they can be run again. PrepareForEditing runs several of them and stops the service;
 * ResumeService is its counterpart once editing is over. SetUpKiosk does the whole set-up and
 * collects the steps that failed.
 */
#include "config-editor/KioskSetup.h"

#include "config-editor/ConfigEditorLog.h"
#include "platform/Accounts.h"

#include <QFileInfo>
#include <QUuid>

namespace quaylo {

QString KioskSetup::NewGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// A stored identity is never replaced; true means that one was there or has now been stored.
bool KioskSetup::ensureGuid()
{
    if (!m_config.QuayloGuid().isEmpty())
        return true;
    return m_config.setQuayloGuid(NewGuid());
}

// Name and password are read from the configuration, so a new name has to be stored before this is
// called.
bool KioskSetup::makeKioskAccount()
{
    if (!m_system.accounts)
        return false;
    std::string error;
    if (m_system.accounts->makeKioskAccount(m_config.KioskAccount().toStdString(), m_config.KioskAccountPassword().toStdString(),
                                            error))
        return true;
    qCWarning(lcConfigEditor).noquote() << "the kiosk account" << m_config.KioskAccount() << "was not made:"
                                        << QString::fromStdString(error);
    return false;
}

bool KioskSetup::addFirewallExceptions()
{
    if (!m_system.addFirewallException)
        return false;
    bool all = true;
    const std::pair<QString, QString> programs[] = {{m_system.kioskProgram, QStringLiteral("Quaylo")},
                                                    {m_system.serviceProgram, QStringLiteral("Quaylo Service")}};
    for (const auto &[program, name] : programs) {
        // A program that is not there, or whose path is empty, is skipped and does not count as a
        // failure. A refused exception does, but the next program still gets its turn.
        if (QFileInfo::exists(program) && !m_system.addFirewallException(program, name)) {
            qCWarning(lcConfigEditor).noquote() << "no firewall exception for" << program;
            all = false;
        }
    }
    return all;
}

bool KioskSetup::serviceProgramPresent() const
{
    // An empty path means that the service manager knows the program by itself, so there is no
    // file to check.
    return m_system.serviceProgram.isEmpty() || QFileInfo::exists(m_system.serviceProgram);
}

// True means that the service is installed, whether just now or before. That question comes first,
// so a service already known passes without a look at its program file.
bool KioskSetup::installService()
{
    platform::ServiceControl *services = m_system.services.get();
    if (!services)
        return false;
    if (services->installed(TerminalServiceName))
        return true;
    if (!serviceProgramPresent())
        return false;
    if (!services->install(TerminalServiceName, TerminalServiceDisplayName, m_system.serviceProgram.toStdString())) {
        qCWarning(lcConfigEditor) << "the terminal service could not be installed";
        return false;
    }
    return true;
}

// No step here stops the editor: failures are at most logged, and the remaining steps still run.
void KioskSetup::PrepareForEditing()
{
    if (!ensureGuid())
        qCWarning(lcConfigEditor) << "no terminal identity could be stored";
    makeKioskAccount();
    addFirewallExceptions();
    installService();
    // The service reads what the editor writes: it waits until the editor has finished.
    platform::ServiceControl *services = m_system.services.get();
    if (services && services->state(TerminalServiceName) == platform::ServiceState::Running
        && !services->stop(TerminalServiceName))
        qCWarning(lcConfigEditor) << "the terminal service did not stop";
}

void KioskSetup::ResumeService()
{
    platform::ServiceControl *services = m_system.services.get();
    if (!services)
        return;
    // Another try for a service that could not be installed before editing. Its result is not
    // needed, as the next line asks the service manager itself.
    installService();
    if (services->installed(TerminalServiceName) && services->state(TerminalServiceName) != platform::ServiceState::Running
        && !services->start(TerminalServiceName))
        qCWarning(lcConfigEditor) << "the terminal service did not start";
}

// Carries on after a failed step, so one run names everything that went wrong; an empty list means
// that all steps succeeded.
QStringList KioskSetup::SetUpKiosk(const QString &account)
{
    QStringList failed;
    // A name that cannot be used ends the set-up before anything is stored or changed.
    if (!platform::isAccountName(account.toStdString()))
        return {QStringLiteral("the account name \"%1\" is not one an account may have").arg(account)};
    // Comes before makeKioskAccount, which reads the name back from the configuration.
    if (!m_config.setKioskAccount(account))
        failed << QStringLiteral("storing the kiosk account's name");
    if (!ensureGuid())
        failed << QStringLiteral("storing the terminal identity");
    if (!makeKioskAccount())
        failed << QStringLiteral("making the account %1").arg(account);
    platform::AutoLogonSettings logon;
    logon.enabled = true;
    logon.user = account.toStdString();
    logon.password = m_config.KioskAccountPassword().toStdString();
    // Where automatic logon or autostart is not available, the null pointer counts as a failed
    // step.
    if (!m_system.autoLogon || !m_system.autoLogon->write(logon))
        failed << QStringLiteral("the automatic logon");
    if (!m_system.autostart || !m_system.autostart->setProgram(m_system.kioskProgram.toStdString()))
        failed << QStringLiteral("starting the kiosk with each session");
    if (!addFirewallExceptions())
        failed << QStringLiteral("the firewall's exceptions");
    // The branch after this one may use the services pointer untested, because installService
    // returns true only when it is set.
    if (!installService())
        failed << QStringLiteral("installing the terminal service");
    else if (m_system.services->state(TerminalServiceName) != platform::ServiceState::Running
             && !m_system.services->start(TerminalServiceName))
        failed << QStringLiteral("starting the terminal service");
    for (const QString &step : failed)
        qCWarning(lcConfigEditor).noquote() << "set-up step failed:" << step;
    return failed;
}

} // namespace quaylo
