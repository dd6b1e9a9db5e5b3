#pragma once

#include <QString>

namespace quaylo {

// What a kiosk asks of the account it runs as: the profile's drive masks and policy checks.
struct SecurityPolicyRequest
{
    QString account;   // the connected kiosk's own account, never one the request names
    QString accountId; // its uid or SID
    qint32 NoShowDrives = 0;
    qint32 DisabledDrives = 0;
    QString SecurityIds;
    bool RestrictedAccount = false;
    qint32 ExecuteByAccountType = 0;
};

// Applies the policies of one request; the service calls its managers in the order given.
class SecurityPolicyManager
{
public:
    virtual ~SecurityPolicyManager() = default;
    // What could not be put in force (empty when everything was).
    virtual QString ApplyFor(const SecurityPolicyRequest &request) = 0;
};

} // namespace quaylo
