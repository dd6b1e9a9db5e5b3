/*
 * Checks how money put into a TCoinMachine becomes credit, gets journalled and is taken off again
 * by the server. Tests that need a registration or a session run a real client against a local
 * fake server; the others drive a bare machine with a journal in a temporary folder. Money comes
 * in through InsertCoin, which can refuse it, or AcceptDeviceMoney, which books positive amounts
 * in whatever state the machine is. Each test then compares the machine's credit with what the
 * journal, the callbacks or the message bus saw of it.
 */
#include "payment/TCoinMachine.h"
#include "platform/MemoryRegistry.h"

#include <QTemporaryDir>

#include "support/FakeServer.h"
#include "support/BusRecorder.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

// Amounts are in ten-thousandths: raw 20000 is 2.00, and raw 5000 is 0.50.
Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

class CoinMachineTest : public testing::Test
{
protected:
    // Server search is switched off so that the client uses the address and port set here. Client
    // and machine are linked in both directions, because the machine consults the client's state
    // before it takes a coin and the client reports the machine's credit.
    void SetUp() override
    {
        config.setServerPort(server.port());
        config.setFindServer(false);
        config.setServer(QStringLiteral("127.0.0.1"));
        client.setLocalConfig(&config);
        client.setCoinMachine(&machine);
        client.Loaded();
        client.setActive(true);
        machine.setRemoteClient(&client);
    }

    // Brings the client to a registered state with the given session. Replies arrive through the
    // event loop, so both steps wait up to five seconds instead of checking at once. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void registerAndStart(TSessionType session)
    {
        client.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        // stNone means registered with nobody logged on, so no log command is sent; otherwise its
        // payload is a single byte holding the session type.
        if (session != stNone)
            server.send(cmdLog, QByteArray(1, static_cast<char>(session)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.Registered() && client.SessionType() == session; }, 5000));
    }

    FakeServer server;
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    TRemoteClient client;
    TCoinMachine machine;
};

} // namespace

TEST_F(CoinMachineTest, InsertedMoneyAddsUpAndIsAnnounced)
{
    registerAndStart(stNone);
    BusRecorder bus;
    int changes = 0;
    std::vector<Currency> accepted;
    machine.OnCreditChange = [&](TCoinMachine &) { ++changes; };
    machine.OnCoinInsertAccept = [&](TCoinMachine &, Currency amount) { accepted.push_back(amount); };
    EXPECT_TRUE(machine.InsertCoin(money(20000)));
    EXPECT_TRUE(machine.InsertCoin(money(5000)));
    EXPECT_EQ(machine.Credit(), money(25000));
    // One message per accepted coin: 20000, then 5000, makes two.
    EXPECT_EQ(bus.count(bus::CoinCreditChanged), 2U);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(accepted, (std::vector<Currency>{money(20000), money(5000)}));
    EXPECT_EQ(client.CoinCredit(), money(25000));

    machine.SetCredit(money(25000)); // the same value: nothing
    EXPECT_EQ(bus.count(bus::CoinCreditChanged), 2U);
}

TEST_F(CoinMachineTest, MoneyIsRefusedUnlessRegisteredAndNoPostpaidSessionRuns)
{
    EXPECT_FALSE(machine.InsertCoin(money(10000))); // not registered
    TCoinMachine orphan;
    EXPECT_FALSE(orphan.InsertCoin(money(10000))); // no remote client
    // Being registered is not enough: an employee session still refuses the coin, while the user
    // session that follows accepts the same amount.
    registerAndStart(stEmployee);
    EXPECT_FALSE(machine.InsertCoin(money(10000)));
    server.send(cmdLog, QByteArray(1, static_cast<char>(stUser)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.SessionType() == stUser; }, 5000));
    EXPECT_TRUE(machine.InsertCoin(money(10000)));
    // The hook can veto a coin by clearing accept, even when the session would allow it. The
    // credit then stays at the 10000 taken before.
    machine.BeforeCoinInsert = [](TCoinMachine &, Currency, bool &accept) { accept = false; };
    EXPECT_FALSE(machine.InsertCoin(money(10000)));
    EXPECT_EQ(machine.Credit(), money(10000));
}

TEST_F(CoinMachineTest, EveryChangeIsJournalledAndTheCreditComesBackAfterARestart)
{
    QTemporaryDir dir;
    auto journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
    machine.setJournal(journal);
    registerAndStart(stNone);
    ASSERT_TRUE(machine.InsertCoin(money(20000), QStringLiteral("coin"), 6));
    ASSERT_TRUE(machine.InsertCoin(money(5000)));
    // The server takes 20000 of the 25000 credit, which leaves 5000. The command is handled
    // asynchronously, so the test must wait before it records the code, or the order of the
    // journal entries would not be fixed.
    server.send(cmdAcceptCredit, encodeRecord(TAcceptCreditRec{ptMachineCash, money(20000)}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return machine.Credit() == money(5000); }, 5000));
    machine.RecordCode(QStringLiteral("ABCD2345XY"), money(20000));

    const auto entries = journal->entries();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].kind, MoneyJournal::Kind::Accepted);
    EXPECT_EQ(entries[0].source, QStringLiteral("coin"));
    EXPECT_EQ(entries[0].channel, 6);
    // The source recorded when InsertCoin is called with an amount alone.
    EXPECT_EQ(entries[1].source, QStringLiteral("virtual"));
    EXPECT_EQ(entries[2].kind, MoneyJournal::Kind::TakenByServer);
    EXPECT_EQ(entries[2].amount, money(-20000));
    EXPECT_EQ(entries[3].code, QStringLiteral("******45XY")); // a credential: not in the clear
    machine.RecordCode(QStringLiteral("X1"), money(10000));
    // Only a longer code keeps its last four characters; one as short as this is masked
    // completely, since its tail would give it all away.
    EXPECT_EQ(journal->entries().back().code, QStringLiteral("**"));

    // A new program run finds the money where it was.
    TCoinMachine restarted;
    BusRecorder bus;
    restarted.setJournal(journal);
    // The credit comes from the journal as soon as it is set, and that restore is announced once
    // like any other change.
    EXPECT_EQ(restarted.Credit(), money(5000));
    EXPECT_EQ(bus.count(bus::CoinCreditChanged), 1U);
}

TEST_F(CoinMachineTest, MoneyAnAcceptorTookIsKeptInAnyState)
{
    QTemporaryDir dir;
    auto journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
    machine.setJournal(journal);
    // Not registered: the virtual device is refused, a coin in the cash box is not.
    EXPECT_FALSE(machine.InsertCoin(money(10000)));
    machine.AcceptDeviceMoney(money(20000), QStringLiteral("coin"), 3);
    EXPECT_EQ(machine.Credit(), money(20000));
    machine.BeforeCoinInsert = [](TCoinMachine &, Currency, bool &accept) { accept = false; };
    machine.AcceptDeviceMoney(money(50000), QStringLiteral("note"), 1);
    EXPECT_EQ(machine.Credit(), money(70000));
    machine.AcceptDeviceMoney(money(-5), QStringLiteral("coin"), 1); // nonsense from a device: nothing
    EXPECT_EQ(machine.Credit(), money(70000));
    const auto entries = journal->entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1].source, QStringLiteral("note"));
    EXPECT_EQ(journal->totals().credit, money(70000));

    // Where an acceptor's handled events end: written when it moves, with no effect on money.
    machine.AcceptDeviceMoney(money(10000), QStringLiteral("coin"), 2, 7);
    machine.RecordDeviceEventCounter(QStringLiteral("coin"), 7); // the coin's entry has it already
    machine.RecordDeviceEventCounter(QStringLiteral("coin"), 9);
    machine.RecordDeviceEventCounter(QStringLiteral("note"), 1);
    // Two entries from before, one for the coin with counter 7, none for the repeated 7, then one
    // each for coin 9 and note 1: five.
    EXPECT_EQ(journal->entries().size(), 5U);
    EXPECT_EQ(machine.DeviceEventCounter(QStringLiteral("coin")), 9);
    EXPECT_EQ(machine.DeviceEventCounter(QStringLiteral("note")), 1);
    EXPECT_EQ(journal->totals().credit, money(80000));
    EXPECT_EQ(journal->totals().cashBox(), money(80000));
    EXPECT_EQ(journal->lastCredit(), money(80000));
}

TEST(CoinMachine, WhatTheServerSaysItTookIsChecked)
{
    struct Case
    {
        const char *name;
        std::int64_t taken;
        std::int64_t credit;      // afterwards, of 2.00
        std::int64_t discrepancy; // journalled for the staff
    };
    // Each case starts from a credit of 20000. A claim of 50000 empties the credit and leaves
    // 50000 - 20000 = 30000 as discrepancy; a negative claim changes nothing, so it cannot add
    // credit.
    const Case cases[] = {
        {"part of the credit", 15000, 5000, 0},
        {"all of it", 20000, 0, 0},
        {"more than the credit", 50000, 0, 30000},
        {"nothing", 0, 20000, 0},
        {"a negative amount", -10000000, 20000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
        TCoinMachine machine;
        machine.setJournal(journal);
        machine.AcceptDeviceMoney(money(20000), QStringLiteral("coin"), 1);
        machine.CreditAcceptedByServer(money(c.taken));
        EXPECT_EQ(machine.Credit(), money(c.credit));
        const MoneyJournal::Totals totals = journal->totals();
        EXPECT_EQ(totals.credit, money(c.credit));
        // Only what the credit covered counts as taken: 20000 for the claim of 50000.
        EXPECT_EQ(totals.takenByServer, money(20000 - c.credit));
        EXPECT_EQ(totals.discrepancy, money(c.discrepancy));
        // The server's claim moves credit, not coins, so the cash box total stays the same in
        // every case.
        EXPECT_EQ(totals.cashBox(), money(20000));
    }
}

TEST(CoinMachine, TheJournalHoldsANewCreditBeforeAnyoneSeesIt)
{
    QTemporaryDir dir;
    auto journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
    TCoinMachine machine;
    machine.setJournal(journal);
    std::vector<Currency> seenByHandler;
    std::vector<Currency> seenOnTheBus;
    // Reads the journal from inside the callback, so an entry written only after the notification
    // would fail here.
    machine.OnCreditChange = [&](TCoinMachine &sender) {
        ASSERT_EQ(journal->lastCredit(), sender.Credit());
        seenByHandler.push_back(*journal->lastCredit());
    };
    TvnMessageMonitor listener;
    listener.OnMessage = [&](TMessage &message) {
        // A missing journal entry is recorded as -1, which shows up as a mismatch in the
        // comparison below.
        if (message.Msg == bus::CoinCreditChanged)
            seenOnTheBus.push_back(journal->lastCredit().value_or(Currency::fromRaw(-1)));
    };
    machine.AcceptDeviceMoney(money(20000), QStringLiteral("coin"), 1);
    machine.CreditAcceptedByServer(money(15000));
    EXPECT_EQ(seenByHandler, (std::vector<Currency>{money(20000), money(5000)}));
    EXPECT_EQ(seenOnTheBus, seenByHandler);
}

TEST_F(CoinMachineTest, AJournalThatCannotBeWrittenStopsTheIntakeAndKeepsTheCredit)
{
    QUAYLO_SKIP_WITHOUT_READ_ONLY_FOLDERS();
    QTemporaryDir dir;
    auto journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
    machine.setJournal(journal);
    // Short enough for several retries to fall within the 200 ms wait below.
    machine.setJournalRetryInterval(50);
    registerAndStart(stNone);
    machine.AcceptDeviceMoney(money(20000), QStringLiteral("coin"), 1, 4);
    BusRecorder bus;
    {
        // The folder is read-only only for this block; leaving it lets the pending entry be
        // written.
        ReadOnlyFolder readOnly(dir.path());
        // A coin already in the cash box is kept; nothing new is taken.
        machine.AcceptDeviceMoney(money(5000), QStringLiteral("coin"), 2, 5);
        EXPECT_EQ(machine.Credit(), money(25000));
        EXPECT_FALSE(machine.TakesMoney());
        EXPECT_EQ(bus.count(bus::MoneyIntakeChanged), 1U);
        EXPECT_FALSE(machine.InsertCoin(money(10000)));
        EXPECT_EQ(machine.DeviceEventCounter(QStringLiteral("coin")), 5); // resumes after the unwritten coin
        QTest::qWait(200); // retries fail while the folder stays read-only
        EXPECT_FALSE(machine.TakesMoney());
        // The journal still ends at the first coin, while the machine already counts 25000 with
        // the unwritten one.
        EXPECT_EQ(journal->lastCredit(), money(20000));
    }
    // Writable again: the waiting entry goes in at the next retry and money is taken again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return machine.TakesMoney(); }, 3000));
    // One message when intake stopped and one when it resumed; the failed retries in between sent
    // none.
    EXPECT_EQ(bus.count(bus::MoneyIntakeChanged), 2U);
    EXPECT_EQ(journal->lastCredit(), money(25000));
    EXPECT_EQ(journal->lastEventCounter(QStringLiteral("coin")), 5);
    EXPECT_TRUE(machine.InsertCoin(money(10000)));
    EXPECT_EQ(journal->lastCredit(), money(35000));
}
