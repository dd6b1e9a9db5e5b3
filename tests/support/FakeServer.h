#pragma once

#include "protocol/SessionCommand.h"
#include "protocol/TRemoteClient.h"
#include "protocol/TvnServerSocket.h"
#include "settings/TvnLocalConfig.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

namespace quaylo {
inline void PrintTo(TSessionCommand command, std::ostream *os)
{
    *os << enumName(command).toStdString();
}
} // namespace quaylo

// An in-process server end of the framed link on loopback, recording what terminals send.
class FakeServer
{
public:
    FakeServer()
    {
        socket.setListenAddress(QHostAddress::LocalHost);
        socket.OnClientConnect = [this](quaylo::TvnServerSocket &, quaylo::TvnConnectionItem &item) {
            connection = &item;
        };
        socket.OnClientDisconnect = [this](quaylo::TvnServerSocket &, quaylo::TvnConnectionItem &item) {
            if (connection == &item)
                connection = nullptr;
            ++disconnects;
        };
        socket.OnClientReadComplete = [this](quaylo::TvnServerSocket &, quaylo::TvnConnectionItem &,
                                             const QByteArray &payload) { received.push_back(payload); };
        socket.Loaded();
        socket.setActive(true);
    }

    int port() const { return socket.ListeningPort(); }

    void send(quaylo::TSessionCommand command, QByteArrayView payload = {})
    {
        ASSERT_NE(connection, nullptr);
        connection->Send(quaylo::buildMessage(command, payload));
    }

    std::size_t countOf(quaylo::TSessionCommand command) const
    {
        std::size_t n = 0;
        for (const QByteArray &message : received)
            n += !message.isEmpty() && static_cast<quint8>(message[0]) == command ? 1U : 0U;
        return n;
    }

    // Waits until the count of a command reaches at least `count`.
    bool waitFor(quaylo::TSessionCommand command, std::size_t count = 1)
    {
        return QTest::qWaitFor([&] { return countOf(command) >= count; }, 5000);
    }

    std::vector<quaylo::TSessionCommand> commands() const
    {
        std::vector<quaylo::TSessionCommand> list;
        for (const QByteArray &message : received)
            list.push_back(static_cast<quaylo::TSessionCommand>(message[0]));
        return list;
    }

    quaylo::TvnServerSocket socket;
    quaylo::TvnConnectionItem *connection = nullptr;
    std::vector<QByteArray> received;
    int disconnects = 0;
};

// Points a remote client at the server and has it connect; the test drives later reconnects.
inline void connectToFakeServer(quaylo::TRemoteClient &client, quaylo::TvnLocalConfig &config, FakeServer &server)
{
    config.setFindServer(false);
    config.setServer(QStringLiteral("127.0.0.1"));
    config.setServerPort(server.port());
    client.setLocalConfig(&config);
    client.setReconnectInterval(60000);
    client.Loaded();
    client.setActive(true);
    client.CheckConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connection != nullptr && client.Online(); }, 5000));
}
