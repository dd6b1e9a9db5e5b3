#include "payment/TCoinMachine.h"

#include "core/Events.h"
#include "core/MessageBus.h"
#include "payment/PaymentLog.h"

#include <algorithm>

namespace quaylo {

TCoinMachine::TCoinMachine(QObject *owner) : CoinCreditStore(owner)
{
    m_journalRetry.setInterval(DefaultJournalRetryInterval);
    connect(&m_journalRetry, &QTimer::timeout, this, [this] { flushJournal(); });
}

bool TCoinMachine::InsertCoin(Currency amount, const QString &source, int channel)
{
    if (!TakesMoney())
        return false;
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
    if (amount <= Currency()) {
        qCWarning(lcPayment).noquote() << "the server said it took" << amount.toString() << "- ignored";
        return;
    }
    const Currency taken = std::clamp(amount, Currency(), std::max(m_credit, Currency()));
    change(m_credit - taken, MoneyJournal::Kind::TakenByServer, QStringLiteral("server"));
    if (amount > taken) {
        const Currency excess = amount - taken;
        qCWarning(lcPayment).noquote() << "the server said it took" << amount.toString() << "of a credit of"
                                       << taken.toString() << "- the difference is journalled for the staff";
        write({0, {}, MoneyJournal::Kind::Discrepancy, excess, m_credit, QStringLiteral("server")});
    }
}

void TCoinMachine::SetCredit(Currency value)
{
    change(value, MoneyJournal::Kind::Adjusted, QStringLiteral("set"));
}

int TCoinMachine::DeviceEventCounter(const QString &source) const
{
    for (auto it = m_unwritten.rbegin(); it != m_unwritten.rend(); ++it) {
        if (it->source == source && it->eventCounter >= 0)
            return it->eventCounter;
    }
    return m_journal ? m_journal->lastEventCounter(source).value_or(-1) : -1;
}

void TCoinMachine::RecordDeviceEventCounter(const QString &source, int eventCounter)
{
    if (eventCounter >= 0 && DeviceEventCounter(source) != eventCounter)
        write({0, {}, MoneyJournal::Kind::DeviceCounter, {}, m_credit, source, 0, {}, eventCounter});
}

void TCoinMachine::RecordLostEvents(const QString &source, int count, int eventCounter)
{
    if (count <= 0)
        return;
    qCWarning(lcPayment).noquote() << count << "events lost on" << source << "- the cash box may hold money no credit shows";
    write({0, {}, MoneyJournal::Kind::EventsLost, {}, m_credit, source, 0, {}, eventCounter, count});
}

void TCoinMachine::change(Currency value, MoneyJournal::Kind kind, const QString &source, int channel, int eventCounter)
{
    if (value == m_credit)
        return;
    // Written down before anyone sees the new credit. A journal that fails to write does not
    // make the money disappear: the credit still changes, and the entry waits for the journal.
    write({0, {}, kind, value - m_credit, value, source, channel, {}, eventCounter});
    m_credit = value;
    raiseEvent(OnCreditChange, *this);
    BroadcastBusMessage(bus::CoinCreditChanged);
}

void TCoinMachine::write(MoneyJournal::Entry entry)
{
    if (!m_journal)
        return;
    entry.time = QDateTime::currentDateTimeUtc(); // when it happened, also if it is written later
    m_unwritten.push_back(std::move(entry));
    flushJournal();
}

void TCoinMachine::flushJournal()
{
    while (m_journal && !m_unwritten.empty()) {
        if (!m_journal->record(m_unwritten.front())) {
            if (m_journalFailing) {
                qCDebug(lcPayment).noquote() << "the money journal still cannot be written:" << m_journal->lastError();
                return;
            }
            qCCritical(lcPayment).noquote() << "the money journal cannot be written:" << m_journal->lastError()
                                            << "- taking no money until it can; trying again every" << JournalRetryInterval() << "ms";
            m_journalFailing = true;
            m_journalRetry.start();
            BroadcastBusMessage(bus::MoneyIntakeChanged);
            return;
        }
        m_unwritten.pop_front();
    }
    if (!m_journalFailing)
        return;
    qCInfo(lcPayment) << "the money journal can be written again; taking money again";
    m_journalFailing = false;
    m_journalRetry.stop();
    BroadcastBusMessage(bus::MoneyIntakeChanged);
}

void TCoinMachine::setJournal(std::shared_ptr<MoneyJournal> journal)
{
    m_journal = std::move(journal);
    m_unwritten.clear();
    if (m_journalFailing) {
        m_journalFailing = false;
        m_journalRetry.stop();
        BroadcastBusMessage(bus::MoneyIntakeChanged);
    }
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
    write({0, {}, MoneyJournal::Kind::CodeReceived, value, m_credit, QStringLiteral("server"), 0, masked});
}

} // namespace quaylo
