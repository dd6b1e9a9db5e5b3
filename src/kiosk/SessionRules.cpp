#include "kiosk/SessionRules.h"

#include <algorithm>

namespace quaylo {

namespace {

constexpr unsigned kindBit(TSessionType type)
{
    const auto index = static_cast<unsigned>(type);
    return index < 32 ? 1u << index : 0u; // a kind no rule knows enables nothing kind-bound
}
constexpr unsigned AnyKind = ~0u;
constexpr unsigned CreditKinds = kindBit(stPrepaid) | kindBit(stUser) | kindBit(stCode);

struct ControlRule
{
    bool SessionBarControls::*control;
    bool TTerminalPageSkin::*flag; // null: no flag of its own
    bool needsLink;
    unsigned kinds;
};

constexpr ControlRule kControlRules[] = {
    {&SessionBarControls::LogOut, &TTerminalPageSkin::ShowLogoutButton, true, AnyKind},
    {&SessionBarControls::SendMessage, &TTerminalPageSkin::ShowMessageButton, true, AnyKind},
    {&SessionBarControls::Order, &TTerminalPageSkin::ShowOrderButton, true, AnyKind},
    {&SessionBarControls::PrintJobs, nullptr, true, AnyKind},
    {&SessionBarControls::Language, &TTerminalPageSkin::ShowLanguageBox, false, AnyKind},
    {&SessionBarControls::AddCredit, &TTerminalPageSkin::ShowAddCreditButton, true, CreditKinds},
    {&SessionBarControls::SessionInfo, &TTerminalPageSkin::ShowSessionInfoButton, true, AnyKind},
    {&SessionBarControls::EditUserAccount, &TTerminalPageSkin::ShowEditUserDataButton, true, kindBit(stUser)},
    {&SessionBarControls::CostVisible, &TTerminalPageSkin::ShowSessionCostInfo, false, AnyKind},
};

} // namespace

SessionBarControls sessionBarControls(const TTerminalPageSkin &skin, TSessionType session, bool online)
{
    SessionBarControls controls;
    for (const ControlRule &rule : kControlRules) {
        controls.*rule.control = (!rule.flag || skin.*rule.flag) && (!rule.needsLink || online)
                                 && (rule.kinds == AnyKind || (rule.kinds & kindBit(session)) != 0);
    }
    return controls;
}

CreditWarningLatch::Action CreditWarningLatch::onCost(const Update &update)
{
    const int rest = std::max(0, update.restSeconds);
    const bool due = rest <= update.warningSeconds;
    Action action = Action::None;
    if (!update.shown && update.warningEnabled && due && !m_latched && update.online && isPrepaidSession(update.session))
        action = Action::Show;
    else if (update.shown && (!due || !update.warningEnabled))
        action = Action::Close;
    if (!due)
        m_latched = false;
    return action;
}

} // namespace quaylo
