#pragma once

#include "core/Currency.h"
#include "payment/MoneyJournal.h"
#include "protocol/CoinCreditStore.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace quaylo {

// Collects the money that acceptors report; the credit is turned into a prepaid code by the
// remote client. Every change is written to the journal before anyone sees it; while the journal
// cannot be written, the machine takes no new money and keeps trying.
class TCoinMachine : public CoinCreditStore
{
public:
    using TCoinEvent = std::function<void(TCoinMachine &sender, Currency amount, bool &accept)>;
    using TCoinAcceptEvent = std::function<void(TCoinMachine &sender, Currency amount)>;

    static constexpr int DefaultJournalRetryInterval = 10000;

    explicit TCoinMachine(QObject *owner = nullptr);

    Currency Credit() const override { return m_credit; }
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }

    TCoinEvent BeforeCoinInsert;
    TCoinAcceptEvent OnCoinInsertAccept;
    std::function<void(TCoinMachine &sender)> OnCreditChange;

    // Takes an amount from an acceptor; refused unless the terminal is registered and no session,
    // or a prepaid one, runs, and while the journal cannot be written. The money stays in the
    // machine until a code is bought with it. source and channel go into the journal ("coin",
    // "note", "virtual").
    bool InsertCoin(Currency amount, const QString &source = QStringLiteral("virtual"), int channel = 0);
    // Money an acceptor reports as taken ("coin" or "note"): it is in the cash box already, so it
    // is kept whatever the terminal's state (the refusals of InsertCoin apply to the virtual
    // device only) and written to the journal with the device's event counter (-1: none).
    void AcceptDeviceMoney(Currency amount, const QString &source, int channel, int eventCounter = -1);
    // The last event counter the journal holds from that source; -1 when none.
    int DeviceEventCounter(const QString &source) const;
    // An acceptor has handled its events up to this counter: written down when it moved since the
    // last entry from that source, so a restart after a crash credits exactly what came after.
    void RecordDeviceEventCounter(const QString &source, int eventCounter);
    // An acceptor's events were overwritten before anyone read them: the cash box may hold money
    // that no credit shows. Written down so the site can reconcile it.
    void RecordLostEvents(const QString &source, int count, int eventCounter);
    void AddCredit(Currency delta) override;
    // The server took this much for a code. Non-positive amounts are ignored; more than the credit
    // takes the credit to 0 and the excess is journalled as a discrepancy for the staff.
    void CreditAcceptedByServer(Currency amount) override;
    // Announces a change (bus 33); an equal value does nothing.
    void SetCredit(Currency value);

    // Every change of the credit is written to the journal before it is shown; attaching one
    // restores the credit it ends with.
    void setJournal(std::shared_ptr<MoneyJournal> journal);
    // A prepaid code arrived: written down with its value (the credit does not change). The code
    // is a credential worth money, so the journal keeps only its last four characters, enough
    // to find it in the server's records.
    void RecordCode(const QString &code, Currency value);

    // False while the journal cannot be written: no new money must be taken then (bus 52 says
    // when this changes). Entries not yet written are kept and written once it works again.
    bool TakesMoney() const { return !m_journalFailing; }
    int JournalRetryInterval() const { return m_journalRetry.interval(); }
    void setJournalRetryInterval(int ms) { m_journalRetry.setInterval(ms); }

private:
    void change(Currency value, MoneyJournal::Kind kind, const QString &source, int channel = 0, int eventCounter = -1);
    void write(MoneyJournal::Entry entry);
    void flushJournal();

    std::shared_ptr<MoneyJournal> m_journal;
    // Entries the journal has not taken yet, oldest first.
    std::deque<MoneyJournal::Entry> m_unwritten;
    bool m_journalFailing = false;
    QTimer m_journalRetry;
    Currency m_credit;
    QPointer<TRemoteClient> m_remoteClient;
};

} // namespace quaylo
