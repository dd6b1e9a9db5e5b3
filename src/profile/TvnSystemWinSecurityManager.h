#pragma once

#include "core/TvnComponent.h"
#include "platform/DesktopPolicies.h"
#include "platform/Registry.h"
#include "policies/PolicyEngine.h"
#include "profile/SecurityPolicies.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace quaylo {

// Restricts the kiosk user's desktop with the policy values of the catalogue's wanted checks in
// that user's hive, undoes the others, and sets the drive masks. The service runs it for the
// kiosk's account; the kiosk's own copy takes the profile's values but has no user to act for.
class TvnSystemWinSecurityManager : public TvnComponent, public SecurityPolicyManager
{
public:
    // Without a registry given, the machine's store.
    explicit TvnSystemWinSecurityManager(QObject *owner = nullptr, std::shared_ptr<platform::Registry> registry = nullptr);

    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    // The catalogue document's lines; setting a malformed one throws PolicyCatalogueError.
    QStringList XML() const { return m_xml; }
    void setXML(const QStringList &lines);

    qint32 NoShowDrives = 0;
    qint32 DisabledDrives = 0;
    QString UserSID;
    QString SecurityIds;
    bool RestrictedAccount = false;
    qint32 ExecuteByAccountType = 0;

    // The checks' effect beyond the store, given the checks in force after each run (not owned).
    void setDesktopPolicies(platform::DesktopPolicies *policies) { m_desktopPolicies = policies; }

    // Writes the catalogue's policies for UserSID; nothing without administrator rights or a user.
    // What could not be put in force on the desktop; empty when all of it was.
    virtual QString Apply();
    QString ApplyFor(const SecurityPolicyRequest &request) override;

    std::function<void(const policies::PolicyOutcome &outcome)> OnApplied;

protected:
    void ApplyProfile() override;
    // The registry view this manager writes.
    virtual bool view64() const { return false; }

private:
    std::shared_ptr<platform::Registry> m_registry;
    QStringList m_xml;
    policies::PolicyCatalogue m_catalogue;
    QPointer<TRemoteClient> m_remoteClient;
    platform::DesktopPolicies *m_desktopPolicies = nullptr;
};

// The same in the 64-bit view, for a 32-bit program on 64-bit Windows; idle everywhere else.
class TvnSystemWinSecurityManagerForWin64 : public TvnSystemWinSecurityManager
{
public:
    using TvnSystemWinSecurityManager::TvnSystemWinSecurityManager;
    QString Apply() override;

protected:
    bool view64() const override { return true; }
};

} // namespace quaylo
