#include "profile/TvnSystemWinSecurityManager.h"

#include "core/Events.h"
#include "platform/SystemIdentity.h"
#include "profile/PolicyCatalogueDocument.h"
#include "profile/ProfileLog.h"
#include "profile/TMervaneDocument.h"

#include <numeric>

namespace quaylo {

namespace {

std::string joinedIds(const std::vector<std::string> &ids)
{
    return std::accumulate(ids.begin(), ids.end(), std::string(),
                           [](std::string all, const std::string &id) { return all.empty() ? id : all + "," + id; });
}

} // namespace

TvnSystemWinSecurityManager::TvnSystemWinSecurityManager(QObject *owner, std::shared_ptr<platform::Registry> registry)
    : TvnComponent(owner), m_registry(std::move(registry))
{
    setXML(builtInPolicyCatalogueLines());
}

void TvnSystemWinSecurityManager::setXML(const QStringList &lines)
{
    m_catalogue = readPolicyCatalogue(lines.join(u'\n'));
    m_xml = lines;
}

void TvnSystemWinSecurityManager::ApplyProfile()
{
    const TMervane *profile = profileOf(m_remoteClient);
    if (!profile || !m_remoteClient->Online())
        return;
    SecurityIds = profile->Security.WinSecurityIds;
    ExecuteByAccountType = profile->Security.WinSecurityByAccountType;
    NoShowDrives = profile->Security.NoShowDrives;
    DisabledDrives = profile->Security.DisabledDrives;
    Apply();
}

QString TvnSystemWinSecurityManager::ApplyFor(const SecurityPolicyRequest &request)
{
    NoShowDrives = request.NoShowDrives;
    DisabledDrives = request.DisabledDrives;
    UserSID = request.accountId.trimmed();
    SecurityIds = request.SecurityIds;
    RestrictedAccount = request.RestrictedAccount;
    ExecuteByAccountType = request.ExecuteByAccountType;
    return Apply();
}

QString TvnSystemWinSecurityManager::Apply()
{
    if (!platform::isAdministrator() || UserSID.trimmed().isEmpty())
        return {};
    if (!m_registry) // opened at the first use: the kiosk's copy never gets here
        m_registry = platform::openSystemRegistry();
    const policies::PolicyRequest request{UserSID.toStdString(), SecurityIds.toStdString(), NoShowDrives, DisabledDrives,
                                          RestrictedAccount, ExecuteByAccountType};
    const policies::PolicyOutcome outcome = policies::applyPolicies(m_catalogue, request, *m_registry, view64());
    for (const std::string &failure : outcome.failures)
        qCWarning(lcProfile).noquote() << "policy for" << UserSID << ":" << QString::fromStdString(failure);
    qCInfo(lcProfile).noquote() << "policies for" << UserSID << ": checks in force"
                                << QString::fromStdString(joinedIds(outcome.appliedIds))
                                << "," << outcome.writes << "values written," << outcome.deletions << "removed";
    QString incomplete;
    if (m_desktopPolicies) {
        std::string error;
        if (!m_desktopPolicies->enforce(outcome.appliedIds, error)) {
            incomplete = QStringLiteral("the policies' effect on the desktop is incomplete: ") + QString::fromStdString(error);
            qCCritical(lcProfile).noquote() << incomplete;
        }
        if (const auto none = m_desktopPolicies->withoutEffect(outcome.appliedIds); !none.empty())
            qCInfo(lcProfile).noquote() << "checks without effect on this system:" << QString::fromStdString(joinedIds(none));
    }
    raiseEvent(OnApplied, outcome);
    return incomplete;
}

QString TvnSystemWinSecurityManagerForWin64::Apply()
{
    return platform::is32BitProcessOn64BitSystem() ? TvnSystemWinSecurityManager::Apply() : QString();
}

} // namespace quaylo
