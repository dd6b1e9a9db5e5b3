#pragma once

#include "core/Component.h"
#include "protocol/TvnConnectionItem.h"

#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <vector>

namespace quaylo {

enum class TServerType { stNonBlocking, stThreadBlocking };

// The listening side of a framed link: one item per accepted connection. An item lives from
// accept to disconnect; it stays valid until OnClientDisconnect has returned and is freed then.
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
    TServerType ServerType() const { return m_serverType; }
    // Only the non-blocking mode is used; the value is kept for completeness.
    void setServerType(TServerType type) { m_serverType = type; }
    int ThreadCacheSize() const { return m_threadCacheSize; }
    void setThreadCacheSize(int size) { m_threadCacheSize = size; }
    // Address to listen on; every interface by default.
    QHostAddress ListenAddress() const { return m_listenAddress; }
    void setListenAddress(const QHostAddress &address) { m_listenAddress = address; }

    TvnSocketNotifyEvent OnClientConnect;
    TvnSocketNotifyEvent OnClientDisconnect;
    TvnSocketReadCompleteEvent OnClientReadComplete;

    const std::vector<TvnConnectionItem *> &Connections() const { return m_items; }
    quint16 ListeningPort() const { return m_server->serverPort(); }
    QString errorString() const { return m_server->errorString(); }
    void Loaded() override;

private:
    void acceptPending();
    void handleDisconnected(QTcpSocket *socket);
    TvnConnectionItem *itemOf(QTcpSocket *socket) const;

    QTcpServer *m_server;
    std::vector<TvnConnectionItem *> m_items;
    bool m_activeWhileLoading = false;
    int m_port = 0;
    QString m_service;
    TServerType m_serverType = TServerType::stNonBlocking;
    int m_threadCacheSize = 10;
    QHostAddress m_listenAddress = QHostAddress::Any;
};

} // namespace quaylo
