/*
 * Checks the framed connection between a TvnClientSocket and a FakeServer over loopback: whole
 * messages in both directions, closing from either end, reads while a handler pumps events, and a
 * frame with an impossible length. SetUp leaves both ends connected, so each test starts from an
 * open link. Results arrive through the event loop, which is why the tests wait on conditions.
 */
#include "protocol/FrameFormat.h"
#include "protocol/TvnClientSocket.h"

#include "support/FakeServer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpSocket>
#include <QtEndian>

using namespace quaylo;

namespace {

class SocketsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        client.setHost(QStringLiteral("127.0.0.1"));
        client.setPort(server.port());
        client.OnConnect = [this](TvnClientSocket &, TvnConnectionItem &) { ++connects; };
        client.OnReadComplete = [this](TvnClientSocket &, TvnConnectionItem &, const QByteArray &payload) {
            received.push_back(payload);
        };
        client.setActive(true); // remembered while loading
        // Events run for 50 ms without a connection, which shows that setActive alone does not
        // connect before Loaded().
        EXPECT_FALSE(QTest::qWaitFor([this] { return connects > 0; }, 50));
        client.Loaded();
        // The client may report its connection before the server has accepted it, and the tests
        // use server.connection, so both ends are awaited.
        ASSERT_TRUE(QTest::qWaitFor([this] { return connects == 1 && server.connection; }, 5000));
    }

    FakeServer server;
    TvnClientSocket client;
    int connects = 0;
    std::vector<QByteArray> received;
};

} // namespace

TEST_F(SocketsTest, MessagesTravelBothWaysAsWholeFrames)
{
    EXPECT_TRUE(client.Connection().Connected());
    EXPECT_EQ(client.Connection().RemoteAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.connection->RemoteAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(client.Connection().Send("to server"));
    server.connection->Send("to client");
    // Sent right behind a short message: the frames must be split apart, and this one put together
    // from however many reads it takes.
    server.connection->Send(QByteArray(200000, 'p'));
    ASSERT_TRUE(QTest::qWaitFor([this] { return received.size() == 2 && !server.received.empty(); }, 5000));
    EXPECT_EQ(server.received[0], QByteArray("to server"));
    EXPECT_EQ(received[0], QByteArray("to client"));
    EXPECT_EQ(received[1], QByteArray(200000, 'p'));
}

TEST_F(SocketsTest, DisconnectReportsTheOldConnectionThenUnbindsIt)
{
    bool connectedDuringEvent = false;
    int disconnects = 0;
    client.OnDisconnect = [&](TvnClientSocket &, TvnConnectionItem &item) {
        ++disconnects;
        // During the event the item still has its socket, so a handler can see which connection
        // ended; it is unbound afterwards.
        connectedDuringEvent = item.connection() != nullptr;
    };
    server.connection->connection()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects == 1; }, 5000));
    EXPECT_TRUE(connectedDuringEvent);
    EXPECT_FALSE(client.Connection().Connected());
    EXPECT_EQ(client.Connection().connection(), nullptr);
    EXPECT_FALSE(client.Active());
    EXPECT_EQ(client.Connection().RemoteAddress(), QString());
    // Sending on a closed link is dropped without an error.
    EXPECT_FALSE(client.Connection().Send("nobody listens"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.disconnects == 1; }, 5000));
}

TEST_F(SocketsTest, AHandlerThatPumpsEventsNeverSeesANestedRead)
{
    int depth = 0;
    int maxDepth = 0;
    std::vector<QByteArray> order;
    // Replaces the fixture's handler, so payloads go to order and not to received.
    client.OnReadComplete = [&](TvnClientSocket &, TvnConnectionItem &item, const QByteArray &payload) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        order.push_back(payload);
        if (payload == "first") {
            // Like a modal dialog: more data arrives while the handler runs its own event loop.
            server.connection->Send("second");
            // Waits until the second message's bytes have reached the socket; only then could a
            // nested read happen at all. The 20 ms after it give one the chance.
            EXPECT_TRUE(QTest::qWaitFor([&] { return item.connection()->bytesAvailable() > 0; }, 5000));
            QTest::qWait(20);
            EXPECT_EQ(order.size(), 1U);
        }
        --depth;
    };
    server.connection->Send("first");
    // The waiting bytes are read once the first handler has returned, without any further data
    // having to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, (std::vector<QByteArray>{"first", "second"}));
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(SocketsTest, AHostileLengthClosesTheConnection)
{
    int disconnects = 0;
    client.OnDisconnect = [&](TvnClientSocket &, TvnConnectionItem &) { ++disconnects; };
    // Starts from a valid empty frame and overwrites the length field behind the marker with 2^40,
    // stored little-endian.
    QByteArray header = framing::buildFrame({});
    const auto huge = qToLittleEndian(std::int64_t{1} << 40);
    std::memcpy(header.data() + framing::MarkerSize, &huge, sizeof huge);
    // Written to the raw socket, because Send would build a frame with a correct length.
    server.connection->connection()->write(header);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects == 1; }, 5000));
    // The client gives up the connection on seeing the length and does not wait for the payload to
    // follow.
    EXPECT_FALSE(client.Active());
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.disconnects == 1; }, 5000));
}

TEST_F(SocketsTest, ServerDropsItsItemWhenAClientLeaves)
{
    ASSERT_EQ(server.socket.Connections().size(), 1U);
    // This time the client closes the link, and the server must let go of its item for it.
    client.setActive(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.disconnects == 1; }, 5000));
    EXPECT_TRUE(server.socket.Connections().empty());
}
