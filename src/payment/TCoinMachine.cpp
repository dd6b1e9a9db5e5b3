#include "payment/TCoinMachine.h"

#include "core/Events.h"
#include "core/MessageBus.h"

namespace quaylo {

TCoinMachine::TCoinMachine(QObject *owner) : CoinCreditStore(owner) {}

bool TCoinMachine::InsertCoin(Currency amount, const QString &source, int channel)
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
    change(m_credit + amount, MoneyJournal::Kind::Accepted, source, channel);
    raiseEvent(OnCoinInsertAccept, *this, amount);
    return true;
}

void TCoinMachine::AcceptDeviceMoney(Currency amount, const QString &source, int channel, int eventCounter)
{
    if (amount <= Currency())
        return;
    change(m_credit + amount, MoneyJournal::Kind::Accepted, source, channel, eventCounter);
    raiseEvent(OnCoinInsertAccept, *this, amount);
}

void TCoinMachine::AddCredit(Currency delta)
{
    SetCredit(m_credit + delta);
}

void TCoinMachine::CreditAcceptedByServer(Currency amount)
{
    change(m_credit - amount, MoneyJournal::Kind::TakenByServer, QStringLiteral("server"));
}

void TCoinMachine::SetCredit(Currency value)
{
    change(value, MoneyJournal::Kind::Adjusted, QStringLiteral("set"));
}

int TCoinMachine::DeviceEventCounter(const QString &source) const
{
    return m_journal ? m_journal->lastEventCounter(source).value_or(-1) : -1;
}

void TCoinMachine::RecordDeviceEventCounter(const QString &source, int eventCounter)
{
    if (m_journal && eventCounter >= 0 && DeviceEventCounter(source) != eventCounter)
        m_journal->record({0, {}, MoneyJournal::Kind::DeviceCounter, {}, m_credit, source, 0, {}, eventCounter});
}

void TCoinMachine::change(Currency value, MoneyJournal::Kind kind, const QString &source, int channel, int eventCounter)
{
    if (value == m_credit)
        return;
    // Written down before anyone sees the new credit. A journal that fails to write does not
    // make the money disappear: the credit still changes.
    if (m_journal)
        m_journal->record({0, {}, kind, value - m_credit, value, source, channel, {}, eventCounter});
    m_credit = value;
    raiseEvent(OnCreditChange, *this);
    BroadcastBusMessage(bus::CoinCreditChanged);
}

void TCoinMachine::setJournal(std::shared_ptr<MoneyJournal> journal)
{
    m_journal = std::move(journal);
    if (!m_journal)
        return;
    const Currency restored = m_journal->lastCredit().value_or(Currency());
    if (restored == m_credit)
        return;
    m_credit = restored;
    raiseEvent(OnCreditChange, *this);
    BroadcastBusMessage(bus::CoinCreditChanged);
}

void TCoinMachine::RecordCode(const QString &code, Currency value)
{
    constexpr qsizetype kShown = 4;
    const QString masked = code.size() > kShown ? QString(code.size() - kShown, u'*') + code.right(kShown) : QString(code.size(), u'*');
    if (m_journal)
        m_journal->record({0, {}, MoneyJournal::Kind::CodeReceived, value, m_credit, QStringLiteral("server"), 0, masked});
}

} // namespace quaylo
