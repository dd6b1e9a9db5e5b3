#pragma once

#include "core/Component.h"
#include "protocol/TvnConnectionItem.h"

#include <QHostAddress>
#include <QLocalServer>
#include <QTcpServer>

#include <functional>
#include <vector>

namespace quaylo {

// The listening side of a framed link: one item per accepted connection. An item lives from
// accept to disconnect; it stays valid until OnClientDisconnect has returned and is freed then.
// It listens on TCP, or on a local socket of this computer when LocalPath is set.
class TvnServerSocket : public Component
{
public:
    using TvnSocketNotifyEvent = std::function<void(TvnServerSocket &sender, TvnConnectionItem &connection)>;
    using TvnSocketReadCompleteEvent =
        std::function<void(TvnServerSocket &sender, TvnConnectionItem &connection, const QByteArray &payload)>;

    explicit TvnServerSocket(QObject *owner = nullptr);
    ~TvnServerSocket() override;

    // True while listening. Setting it during loading takes effect in Loaded().
    bool Active() const;
    void setActive(bool active);
    int Port() const { return m_port; }
    // 0 picks a free port; ListeningPort() tells which.
    void setPort(int port) { m_port = port; }
    QString Service() const { return m_service; }
    void setService(const QString &service) { m_service = service; }
    // Address to listen on; every interface by default.
    QHostAddress ListenAddress() const { return m_listenAddress; }
    void setListenAddress(const QHostAddress &address) { m_listenAddress = address; }
    // A local socket (Unix: a socket file, anyone may connect; the owner checks who did) in place
    // of TCP. Set it while inactive.
    QString LocalPath() const { return m_localPath; }
    void setLocalPath(const QString &path) { m_localPath = path; }
    // Longest message a peer may send; a longer frame closes that peer's link.
    void setMaxPayloadLength(std::int64_t length) { m_maxPayloadLength = length; }

    TvnSocketNotifyEvent OnClientConnect;
    TvnSocketNotifyEvent OnClientDisconnect;
    TvnSocketReadCompleteEvent OnClientReadComplete;

    const std::vector<TvnConnectionItem *> &Connections() const { return m_items; }
    quint16 ListeningPort() const { return m_server->serverPort(); }
    QString errorString() const { return m_localPath.isEmpty() ? m_server->errorString() : m_localServer->errorString(); }
    void Loaded() override;

private:
    template <typename Socket>
    void accept(Socket *socket);
    void handleDisconnected(QIODevice *socket);
    TvnConnectionItem *itemOf(QIODevice *socket) const;

    QTcpServer *m_server;
    QLocalServer *m_localServer;
    QString m_localPath;
    std::vector<TvnConnectionItem *> m_items;
    bool m_activeWhileLoading = false;
    int m_port = 0;
    QString m_service;
    QHostAddress m_listenAddress = QHostAddress::Any;
    std::int64_t m_maxPayloadLength = framing::MaxPayloadLength;
};

} // namespace quaylo
