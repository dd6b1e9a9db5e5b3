#include "payment/TCoinMachine.h"

#include "core/Events.h"
#include "core/MessageBus.h"

namespace quaylo {

TCoinMachine::TCoinMachine(QObject *owner) : CoinCreditStore(owner) {}

bool TCoinMachine::InsertCoin(Currency amount)
{
    if (!m_remoteClient || !m_remoteClient->Registered())
        return false;
    const TSessionType session = m_remoteClient->SessionType();
    if (session != stNone && !isPrepaidSession(session))
        return false;
    bool accept = true;
    raiseEvent(BeforeCoinInsert, *this, amount, accept);
    if (!accept)
        return false;
    AddCredit(amount);
    raiseEvent(OnCoinInsertAccept, *this, amount);
    return true;
}

void TCoinMachine::AddCredit(Currency delta)
{
    SetCredit(m_credit + delta);
}

void TCoinMachine::SetCredit(Currency value)
{
    if (value == m_credit)
        return;
    m_credit = value;
    raiseEvent(OnCreditChange, *this);
    BroadcastBusMessage(bus::CoinCreditChanged);
}

} // namespace quaylo
