#include "payment/MoneyJournal.h"
#include "platform/MachineData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

using namespace quaylo;

namespace {

Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

} // namespace

TEST(MoneyJournal, RemembersEveryChangeAcrossReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep/journal.db"));
    {
        MoneyJournal journal(path);
        EXPECT_FALSE(journal.lastCredit());
        ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::Accepted, money(20000), money(20000), QStringLiteral("coin"), 5}));
        ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::Accepted, money(5000), money(25000), QStringLiteral("virtual")}));
        ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::TakenByServer, money(-25000), money(0), QStringLiteral("server")}));
        ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::CodeReceived, money(25000), money(0), QStringLiteral("server"), 0,
                                    QStringLiteral("ABCD2345XY")}));
        ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::Accepted, money(10000), money(10000), QStringLiteral("note"), 2}));
    }
    MoneyJournal reopened(path);
    EXPECT_EQ(reopened.lastCredit(), money(10000));
    const MoneyJournal::Totals totals = reopened.totals();
    // The cash box holds what the acceptors took; the virtual device's steps are no cash.
    EXPECT_EQ(totals.coins, money(20000));
    EXPECT_EQ(totals.notes, money(10000));
    EXPECT_EQ(totals.cashBox(), money(30000));
    EXPECT_EQ(totals.virtualDevice, money(5000));
    EXPECT_EQ(totals.takenByServer, money(25000));
    EXPECT_EQ(totals.credit, money(10000));
    EXPECT_EQ(totals.codes, 1);
    EXPECT_EQ(totals.codeValue, money(25000));
    const auto entries = reopened.entries();
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[0].channel, 5);
    EXPECT_EQ(entries[3].code, QStringLiteral("ABCD2345XY"));
    EXPECT_TRUE(entries[0].time.isValid());
}

TEST(MoneyJournal, AJournalFromBeforeEventCountersIsCarriedOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.db"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const int created = sqlite3_exec(db,
                                         "CREATE TABLE entries(id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind INTEGER NOT NULL, "
                                         "amount INTEGER NOT NULL, credit_after INTEGER NOT NULL, source TEXT NOT NULL, "
                                         "channel INTEGER NOT NULL, code TEXT NOT NULL);"
                                         "INSERT INTO entries VALUES(1, '2026-12-01T10:00:00', 1, 20000, 20000, 'coin', 3, '');",
                                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(created, SQLITE_OK);
    }
    MoneyJournal journal(path);
    EXPECT_EQ(journal.lastCredit(), money(20000));
    EXPECT_FALSE(journal.lastEventCounter(QStringLiteral("coin")));
    ASSERT_TRUE(journal.record({0, {}, MoneyJournal::Kind::Accepted, money(5000), money(25000), QStringLiteral("coin"), 1, {}, 12}));
    EXPECT_EQ(journal.lastEventCounter(QStringLiteral("coin")), 12);
    EXPECT_EQ(journal.totals().coins, money(25000));
}

TEST(MoneyJournal, AnUnusableFileIsRefusedLoudly)
{
    QTemporaryDir dir;
    EXPECT_THROW(MoneyJournal journal(dir.path()), std::runtime_error); // a folder, not a file
}

TEST(MoneyJournal, AWriterKilledAtAnyMomentLeavesAConsistentJournal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.db"));
    QRandomGenerator random(7);
    for (int round = 0; round < 10; ++round) {
        // Another process, killed as hard as the system can: no handler of its own runs.
        QProcess writer;
        writer.start(QStringLiteral(QUAYLO_JOURNAL_WRITER), {path});
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.errorString().toStdString();
        QThread::usleep(static_cast<unsigned long>(random.bounded(5000, 60000)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());

        // Whatever the moment, the last credit is exactly the money accepted so far.
        MoneyJournal journal(path);
        const MoneyJournal::Totals totals = journal.totals();
        ASSERT_EQ(totals.credit, totals.cashBox()) << "round " << round;
        const auto entries = journal.entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(entries[i].creditAfter, money(10000 * static_cast<std::int64_t>(i + 1)));
    }
}

// Its own folder among the machine's records (on Linux beside the settings store), so the kiosk
// needs no right to the folder around it; never a path that depends on where it was started.
TEST(MoneyJournal, LivesInAFolderOfItsOwnAmongTheMachinesRecords)
{
    const QByteArray registry = qgetenv("QUAYLO_REGISTRY"), journal = qgetenv("QUAYLO_JOURNAL");
    qunsetenv("QUAYLO_JOURNAL");
    EXPECT_TRUE(QDir::isAbsolutePath(MoneyJournal::defaultPath())) << MoneyJournal::defaultPath().toStdString();
    EXPECT_EQ(
        MoneyJournal::defaultPath(),
        QDir(QString::fromStdString(platform::machineDataFolder())).filePath(QStringLiteral("journal/journal.db")));
#ifndef Q_OS_WIN
    qputenv("QUAYLO_REGISTRY", "/srv/quaylo/registry.db");
    EXPECT_EQ(MoneyJournal::defaultPath(), QStringLiteral("/srv/quaylo/journal/journal.db"));
#endif
    qputenv("QUAYLO_JOURNAL", "/elsewhere/money.db");
    EXPECT_EQ(MoneyJournal::defaultPath(), QStringLiteral("/elsewhere/money.db"));
    registry.isNull() ? qunsetenv("QUAYLO_REGISTRY") : qputenv("QUAYLO_REGISTRY", registry);
    journal.isNull() ? qunsetenv("QUAYLO_JOURNAL") : qputenv("QUAYLO_JOURNAL", journal);
}
