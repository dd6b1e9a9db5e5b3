#include "kiosk/LogonRules.h"

#include <algorithm>

namespace quaylo {

LogonPage selectLogonPage(const LogonState &state)
{
    if (state.mediumBlocked)
        return LogonPage::DisabledUsb;
    if (state.billableEnded)
        return LogonPage::BillableSession;
    if (state.connected)
        return state.profileActive ? LogonPage::Logs : LogonPage::DeactivatedClient;
    return LogonPage::DisconnectedClient;
}

Currency deviceAmountOffer(Currency credit, Currency step, const PaymentDeviceSettings &settings)
{
    if (settings.paymentDevice != 0)
        return step;
    const Currency raised = std::max(credit + step, settings.minAmount);
    if (settings.allowAddCredit)
        return std::min(raised, settings.maxAmount) - credit;
    return std::max(raised - credit, Currency());
}

lang::logon::Key paymentInfoKey(bool acceptorsAllowed, const PaymentDeviceSettings &settings, bool takesMoney)
{
    using namespace lang::logon;
    if (!takesMoney)
        return NoMoneyTaken;
    if (acceptorsAllowed)
        return InsertMoney;
    if (settings.paymentDevice == 0 && settings.allowAddCredit)
        return ChooseAmount;
    return AskTheStaff;
}

} // namespace quaylo
