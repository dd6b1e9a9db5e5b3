#include "payment/TCoinMachine.h"
#include "platform/MemoryRegistry.h"

#include "../protocol/FakeServer.h"
#include "support/BusRecorder.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

class CoinMachineTest : public testing::Test
{
protected:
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

    void registerAndStart(TSessionType session)
    {
        client.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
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
    registerAndStart(stEmployee);
    EXPECT_FALSE(machine.InsertCoin(money(10000)));
    server.send(cmdLog, QByteArray(1, static_cast<char>(stUser)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.SessionType() == stUser; }, 5000));
    EXPECT_TRUE(machine.InsertCoin(money(10000)));
    machine.BeforeCoinInsert = [](TCoinMachine &, Currency, bool &accept) { accept = false; };
    EXPECT_FALSE(machine.InsertCoin(money(10000)));
    EXPECT_EQ(machine.Credit(), money(10000));
}
