#include "platform/MemoryRegistry.h"
#include "platform/SystemIdentity.h"
#include "protocol/LocalServiceLink.h"

#include "support/FakeServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

// A stand-in for the terminal service on loopback, and a kiosk whose server link is down.
class LocalServiceLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        link.ServiceClientSocket().setLocalPath({}); // the stand-in listens on TCP
        link.ServiceClientSocket().setHost(QStringLiteral("127.0.0.1"));
        link.ServiceClientSocket().setPort(service.port());
        link.ServiceTimer().setInterval(50);
        link.setLocalConfig(&config);
        link.setRemoteClient(&client);
    }

    void connectLink()
    {
        link.Start();
        ASSERT_TRUE(service.waitFor(cmdExecPrintData));
    }

    // The records the service received, in order.
    template <typename Record>
    std::vector<Record> received(TSessionCommand command) const
    {
        std::vector<Record> records;
        for (const QByteArray &message : service.received) {
            if (static_cast<quint8>(message[0]) == command)
                records.push_back(decodeRecord<Record>(QByteArrayView(message).sliced(1)));
        }
        return records;
    }

    // Brings the kiosk's server link up, to the server the configuration names.
    void connectServerLink(const FakeServer &server)
    {
        config.setServerPort(server.port());
        client.setLocalConfig(&config);
        client.Loaded();
        client.setActive(true);
        client.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.Online(); }, 5000));
    }

    void sendAddress(const QString &address)
    {
        service.send(cmdServerIPData, encodeServerAddress(address));
        QTest::qWait(50);
    }

    FakeServer service;
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    TRemoteClient client;
    LocalServiceLink link;
};

} // namespace

TEST_F(LocalServiceLinkTest, SendsTheThreeRecordsInOrderWhenItConnects)
{
    connectLink();
    EXPECT_EQ(service.commands(),
              (std::vector<TSessionCommand>{cmdExecCtrlAltDelData, cmdExecSysSecurityData, cmdExecPrintData}));
    EXPECT_EQ(service.received[0].size(), 1 + TCtrlAltDelRec::Size);
    EXPECT_EQ(service.received[1].size(), 1 + TSysSecurityRec::Size);
    EXPECT_EQ(service.received[2].size(), 1 + TPrintCommandRec::Size);
    EXPECT_EQ(received<TCtrlAltDelRec>(cmdExecCtrlAltDelData)[0].Sequence, 0);
}

TEST_F(LocalServiceLinkTest, CtrlAltDelFollowsTheBusAndSequencesRestartAfterADrop)
{
    connectLink();
    BroadcastBusMessage(bus::BlockCtrlAltDel);
    BroadcastBusMessage(bus::AllowCtrlAltDel);
    ASSERT_TRUE(service.waitFor(cmdExecCtrlAltDelData, 3));
    auto records = received<TCtrlAltDelRec>(cmdExecCtrlAltDelData);
    EXPECT_EQ(records[1], (TCtrlAltDelRec{1, true}));
    EXPECT_EQ(records[2], (TCtrlAltDelRec{2, false}));

    // Dropped by the service: the link comes back by itself, and records not filled since the
    // drop carry sequence 0, so the service ignores them.
    service.received.clear();
    service.connection->connection()->disconnectFromHost();
    ASSERT_TRUE(service.waitFor(cmdExecPrintData));
    EXPECT_EQ(received<TCtrlAltDelRec>(cmdExecCtrlAltDelData)[0].Sequence, 0);
    EXPECT_EQ(received<TSysSecurityRec>(cmdExecSysSecurityData)[0].Sequence, 0);
    EXPECT_EQ(received<TPrintCommandRec>(cmdExecPrintData)[0].Sequence, 0);
}

TEST_F(LocalServiceLinkTest, APrintCommandTheDropMayHaveLostGoesOutAgainWithANewNumber)
{
    for (const int window : {2000, 0}) {
        SCOPED_TRACE(window);
        link.PrintCommandResendWindowMs = window;
        connectLink();
        link.SendPrintCommand(QStringLiteral("Receipts"), QString(), 17, pcResume);
        ASSERT_TRUE(service.waitFor(cmdExecPrintData, 2));
        service.received.clear();
        service.connection->connection()->disconnectFromHost();
        ASSERT_TRUE(service.waitFor(cmdExecPrintData));
        const auto again = received<TPrintCommandRec>(cmdExecPrintData);
        // Within the window: a fresh number the service acts on; long after it: 0, ignored.
        EXPECT_EQ(again[0], (TPrintCommandRec{window > 0 ? 1 : 0, QStringLiteral("Receipts"), QString(), 17, pcResume}));
        service.connection->connection()->disconnectFromHost();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !link.Connected(); }, 5000));
        service.received.clear();
    }
}

TEST_F(LocalServiceLinkTest, RecordsFilledWhileDownGoOutWhenTheLinkComesUp)
{
    // The server link is up (a profile arrived) while the service is not there yet.
    FakeServer server;
    config.setFindServer(false);
    config.setServer(QStringLiteral("127.0.0.1"));
    connectServerLink(server);

    link.SendSecurity({3, 4, QStringLiteral("101,102"), 1});
    link.SendPrintCommand(QStringLiteral("Receipts"), QString(), 17, pcResume);
    EXPECT_EQ(link.SecurityRecord().Sequence, 1);
    EXPECT_TRUE(service.received.empty());
    connectLink();
    const auto security = received<TSysSecurityRec>(cmdExecSysSecurityData);
    ASSERT_EQ(security.size(), 1U);
    EXPECT_EQ(security[0].Sequence, 1);
    EXPECT_EQ(security[0].NoShowDrives, 3);
    EXPECT_EQ(security[0].DisabledDrives, 4);
    EXPECT_EQ(security[0].SecurityIds, QStringLiteral("101,102"));
    EXPECT_EQ(security[0].ExecuteByAccountType, 1);
    EXPECT_EQ(security[0].UserSID, QString::fromStdString(platform::userSid()));
    EXPECT_EQ(security[0].RestrictedAccount, !platform::isAdministrator());
    const auto print = received<TPrintCommandRec>(cmdExecPrintData);
    EXPECT_EQ(print[0], (TPrintCommandRec{1, QStringLiteral("Receipts"), QString(), 17, pcResume}));
}

TEST_F(LocalServiceLinkTest, SecurityIsNotSentWhileTheServerLinkIsDown)
{
    connectLink();
    link.SendSecurity({1, 2, QStringLiteral("5"), 0});
    QTest::qWait(50);
    EXPECT_EQ(service.countOf(cmdExecSysSecurityData), 1U);
    EXPECT_EQ(link.SecurityRecord().Sequence, 0);
}

TEST_F(LocalServiceLinkTest, ADiscoveredAddressIsTakenOnlyWithoutAServerLink)
{
    int changes = 0;
    config.OnChange = [&](TvnLocalConfig &) { ++changes; };
    connectLink();
    sendAddress(QStringLiteral("192.0.2.7"));
    EXPECT_EQ(config.DiscoveredServer(), QStringLiteral("192.0.2.7"));
    sendAddress(QStringLiteral("192.0.2.7"));
    EXPECT_EQ(changes, 1);

    config.setFindServer(false); // discovery off: ignored
    sendAddress(QStringLiteral("192.0.2.8"));
    EXPECT_EQ(config.DiscoveredServer(), QStringLiteral("192.0.2.7"));

    // Connected to a server: ignored, even when the address differs.
    config.setFindServer(true);
    FakeServer server;
    config.SetDiscoveredServer(QStringLiteral("127.0.0.1"));
    connectServerLink(server);
    sendAddress(QStringLiteral("192.0.2.9"));
    EXPECT_EQ(config.DiscoveredServer(), QStringLiteral("127.0.0.1"));
}

TEST_F(LocalServiceLinkTest, KeepsTryingUntilTheServiceIsThere)
{
    // No service at first: a port nobody listens on.
    const int port = service.port();
    service.socket.setActive(false);
    link.Start();
    QTest::qWait(150); // a few timer ticks
    EXPECT_FALSE(link.Connected());
    service.socket.setPort(port);
    service.socket.setActive(true);
    ASSERT_TRUE(service.socket.Active());
    EXPECT_TRUE(service.waitFor(cmdExecPrintData));
    EXPECT_FALSE(link.ServiceTimer().isActive());
}

TEST_F(LocalServiceLinkTest, LogsWhatTheServiceCouldNotDo)
{
    connectLink();
    LogCapture log;
    LogCapture::lines().clear();
    service.send(cmdError, encodeServiceError(QStringLiteral("the policies' effect on the desktop is incomplete")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !LogCapture::lines().filter(QStringLiteral("the terminal service reports")).isEmpty(); }, 5000));
}
