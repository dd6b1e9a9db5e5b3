#pragma once

#include "core/Currency.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace quaylo {

// A durable record of every change of the coin machine's credit: money a customer handed over
// is written down before it is shown, so a crash or power cut never loses it. The credit after
// each change is stored with it, so the last entry is the credit to restore.
class MoneyJournal
{
public:
    enum class Kind {
        Accepted = 1,      // money from an acceptor or the virtual device
        TakenByServer = 2, // the server accepted machine cash for a code
        CodeReceived = 3,  // a prepaid code arrived (its value; the credit does not change)
        Adjusted = 4,      // any other change of the credit
        DeviceCounter = 5, // an acceptor's event counter moved without money (the credit does not change)
        EventsLost = 6,    // an acceptor's events were overwritten unread: money may be in the cash box
                           // that no credit shows (the credit does not change)
        Discrepancy = 7,   // the server said it took more than the credit held: the excess (the
                           // credit does not change)
    };

    struct Entry
    {
        qint64 id = 0;
        QDateTime time;
        Kind kind = Kind::Adjusted;
        Currency amount;      // signed change of the credit (the code's value for CodeReceived)
        Currency creditAfter; // the credit once this entry applies
        QString source;       // "coin", "note", "virtual", "server", ...
        int channel = 0;      // acceptor channel, 0 when none
        QString code;         // CodeReceived only
        int eventCounter = -1; // the acceptor's event counter of this money, -1 when none
        int events = 0;        // EventsLost only: how many
    };

    // The journal summed up for reconciling the cash box: what the acceptors took is real money,
    // the on-screen virtual device's steps are not.
    struct Totals
    {
        Currency coins;         // accepted by the coin acceptor
        Currency notes;         // accepted by the note validator
        Currency virtualDevice; // steps of the on-screen virtual device (no cash)
        Currency takenByServer;
        Currency discrepancy;   // what the server claimed beyond the credit held
        Currency credit;
        int codes = 0;
        Currency codeValue;
        int eventsLost = 0;     // acceptor events overwritten unread: the cash box may hold more

        Currency cashBox() const { return coins + notes; }
    };

    // Opens the journal file, creating it and its folder when missing. Throws std::runtime_error
    // when the file cannot be used: money must not be taken without a journal.
    explicit MoneyJournal(const QString &path);
    ~MoneyJournal();
    MoneyJournal(const MoneyJournal &) = delete;
    MoneyJournal &operator=(const MoneyJournal &) = delete;

    // Writes an entry durably; returns only once it is on disk, false when it could not be
    // written (lastError says why). The id is set here, and the time unless the entry has one.
    bool record(Entry entry);
    QString lastError() const;
    // The credit after the last entry; nothing for an empty journal.
    std::optional<Currency> lastCredit() const;
    // The event counter stored with the last money from that source (an acceptor can resume its
    // event buffer from there); nothing when none was stored.
    std::optional<int> lastEventCounter(const QString &source) const;
    Totals totals() const;
    std::vector<Entry> entries() const;

    // QUAYLO_JOURNAL, else "journal.db" beside the settings store.
    static QString defaultPath();

private:
    sqlite3 *m_db = nullptr;
};

} // namespace quaylo
