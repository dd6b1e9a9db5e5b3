#include "payment/MoneyJournal.h"

#include "platform/BuildTree.h"
#include "platform/MachineData.h"
#include "platform/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <stdexcept>

namespace quaylo {

namespace {

const char *const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS entries(
  id INTEGER PRIMARY KEY,
  time TEXT NOT NULL,
  kind INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  credit_after INTEGER NOT NULL,
  source TEXT NOT NULL,
  channel INTEGER NOT NULL,
  code TEXT NOT NULL,
  event_counter INTEGER NOT NULL DEFAULT -1,
  events INTEGER NOT NULL DEFAULT 0);
)sql";

} // namespace

MoneyJournal::MoneyJournal(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot open the money journal " + path.toStdString() + ": " + reason);
    }
    sqlite3_busy_timeout(m_db, 5000);
    // Every entry reaches the disk before record() returns.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("the money journal " + path.toStdString() + " cannot be used: " + reason);
    }
    // Journals from before entries carried an acceptor's event counter or a count of lost events;
    // a journal that has the column refuses this, which is fine.
    sqlite3_exec(m_db, "ALTER TABLE entries ADD COLUMN event_counter INTEGER NOT NULL DEFAULT -1", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "ALTER TABLE entries ADD COLUMN events INTEGER NOT NULL DEFAULT 0", nullptr, nullptr, nullptr);
}

MoneyJournal::~MoneyJournal()
{
    sqlite3_close(m_db);
}

bool MoneyJournal::record(Entry entry)
{
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    platform::SqliteStatement insert(m_db, "INSERT INTO entries(time, kind, amount, credit_after, source, channel, code, event_counter, events) "
                                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, entry.time.toString(Qt::ISODateWithMs).toStdString());
    insert.bind(2, static_cast<qint64>(entry.kind));
    insert.bind(3, entry.amount.raw());
    insert.bind(4, entry.creditAfter.raw());
    insert.bind(5, entry.source.toStdString());
    insert.bind(6, entry.channel);
    insert.bind(7, entry.code.toStdString());
    insert.bind(8, entry.eventCounter);
    insert.bind(9, entry.events);
    return insert.step() == SQLITE_DONE;
}

QString MoneyJournal::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

std::optional<Currency> MoneyJournal::lastCredit() const
{
    platform::SqliteStatement last(m_db, "SELECT credit_after FROM entries ORDER BY id DESC LIMIT 1");
    if (last.step() != SQLITE_ROW)
        return std::nullopt;
    return Currency::fromRaw(last.integer(0));
}

std::optional<int> MoneyJournal::lastEventCounter(const QString &source) const
{
    platform::SqliteStatement last(m_db, "SELECT event_counter FROM entries WHERE source = ?1 AND event_counter >= 0 "
                                         "ORDER BY id DESC LIMIT 1");
    last.bind(1, source.toStdString());
    if (last.step() != SQLITE_ROW)
        return std::nullopt;
    return static_cast<int>(last.integer(0));
}

MoneyJournal::Totals MoneyJournal::totals() const
{
    Totals totals;
    platform::SqliteStatement sums(m_db, "SELECT kind, source, SUM(amount), COUNT(*), SUM(events) FROM entries GROUP BY kind, source");
    while (sums.step() == SQLITE_ROW) {
        const std::string source = sums.text(1);
        const Currency sum = Currency::fromRaw(sums.integer(2));
        switch (static_cast<Kind>(sums.integer(0))) {
        case Kind::Accepted:
            (source == "coin" ? totals.coins : source == "note" ? totals.notes : totals.virtualDevice) += sum;
            break;
        case Kind::TakenByServer: totals.takenByServer -= sum; break;
        case Kind::CodeReceived:
            totals.codeValue += sum;
            totals.codes += static_cast<int>(sums.integer(3));
            break;
        case Kind::Discrepancy: totals.discrepancy += sum; break;
        case Kind::EventsLost: totals.eventsLost += static_cast<int>(sums.integer(4)); break;
        case Kind::Adjusted:
        case Kind::DeviceCounter:
            break;
        }
    }
    totals.credit = lastCredit().value_or(Currency());
    return totals;
}

std::vector<MoneyJournal::Entry> MoneyJournal::entries() const
{
    std::vector<Entry> list;
    platform::SqliteStatement all(m_db, "SELECT id, time, kind, amount, credit_after, source, channel, code, event_counter, events "
                                        "FROM entries ORDER BY id");
    while (all.step() == SQLITE_ROW) {
        Entry entry;
        entry.id = all.integer(0);
        entry.time = QDateTime::fromString(QString::fromStdString(all.text(1)), Qt::ISODateWithMs);
        entry.kind = static_cast<Kind>(all.integer(2));
        entry.amount = Currency::fromRaw(all.integer(3));
        entry.creditAfter = Currency::fromRaw(all.integer(4));
        entry.source = QString::fromStdString(all.text(5));
        entry.channel = static_cast<int>(all.integer(6));
        entry.code = QString::fromStdString(all.text(7));
        entry.eventCounter = static_cast<int>(all.integer(8));
        entry.events = static_cast<int>(all.integer(9));
        list.push_back(entry);
    }
    return list;
}

QString MoneyJournal::defaultPath()
{
    QString explicitPath = QString::fromStdString(platform::developerOverride("QUAYLO_JOURNAL"));
    if (!explicitPath.isEmpty())
        return explicitPath;
    // A folder of its own among the machine's records: the kiosk writes the journal there without
    // any right to the folder around it (on Linux the settings store's).
    return QDir(QString::fromStdString(platform::machineDataFolder())).filePath(QStringLiteral("journal/journal.db"));
}

} // namespace quaylo
