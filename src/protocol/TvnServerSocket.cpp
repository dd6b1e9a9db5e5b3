#include "protocol/TvnServerSocket.h"

#include "core/Events.h"
#include "protocol/ProtocolLog.h"

#include <QLocalSocket>
#include <QTcpSocket>

#include <algorithm>

namespace quaylo {

TvnServerSocket::TvnServerSocket(QObject *owner)
    : Component(owner), m_server(new QTcpServer(this)), m_localServer(new QLocalServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    connect(m_localServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_localServer->nextPendingConnection())
            accept(socket);
    });
    m_localServer->setSocketOptions(QLocalServer::WorldAccessOption);
}

TvnServerSocket::~TvnServerSocket()
{
    for (TvnConnectionItem *item : m_items) {
        if (QIODevice *socket = item->stream()) {
            socket->disconnect(this);
            item->abort();
        }
        item->release();
    }
    m_items.clear();
}

bool TvnServerSocket::Active() const
{
    if (isLoading())
        return m_activeWhileLoading;
    return m_server->isListening() || m_localServer->isListening();
}

void TvnServerSocket::setActive(bool active)
{
    if (isLoading()) {
        m_activeWhileLoading = active;
        return;
    }
    if (active == Active())
        return;
    if (!active) {
        m_server->close();
        m_localServer->close();
        return;
    }
    if (!m_localPath.isEmpty()) {
        // A socket file left by an earlier run that ended without closing it.
        QLocalServer::removeServer(m_localPath);
        m_localServer->listen(m_localPath);
        return;
    }
    int port = m_port;
    if (port == 0 && !m_service.isEmpty())
        port = m_service.toInt();
    if (port >= 0 && port <= 65535)
        m_server->listen(m_listenAddress, static_cast<quint16>(port));
}

void TvnServerSocket::Loaded()
{
    Component::Loaded();
    if (m_activeWhileLoading)
        setActive(true);
}

template <typename Socket>
void TvnServerSocket::accept(Socket *socket)
{
    auto *item = new TvnConnectionItem;
    item->bind(socket);
    item->setMaxPayloadLength(m_maxPayloadLength);
    item->setReadComplete([this](TvnConnectionItem &connection, const QByteArray &payload) {
        raiseEvent(OnClientReadComplete, *this, connection, payload);
    });
    m_items.push_back(item);
    connect(socket, &Socket::readyRead, this, [this, socket] {
        if (TvnConnectionItem *known = itemOf(socket))
            swallowExceptions(lcProtocol(), [known] { known->readAvailable(); });
    });
    connect(socket, &Socket::disconnected, this, [this, socket] { handleDisconnected(socket); });
    swallowExceptions(lcProtocol(), [this, item] { raiseEvent(OnClientConnect, *this, *item); });
    if (!itemOf(socket))
        return; // the handler closed it again
    // Data that came with the connection, or a peer that already left, is handled now.
    if (!item->Connected())
        handleDisconnected(socket);
    else if (socket->bytesAvailable() > 0)
        swallowExceptions(lcProtocol(), [item] { item->readAvailable(); });
}

void TvnServerSocket::handleDisconnected(QIODevice *socket)
{
    TvnConnectionItem *item = itemOf(socket);
    socket->disconnect(this);
    socket->deleteLater();
    if (!item)
        return;
    std::erase(m_items, item);
    swallowExceptions(lcProtocol(), [this, item] { raiseEvent(OnClientDisconnect, *this, *item); });
    item->unbind();
    item->release();
}

TvnConnectionItem *TvnServerSocket::itemOf(QIODevice *socket) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [socket](const TvnConnectionItem *item) { return item->stream() == socket; });
    return it == m_items.end() ? nullptr : *it;
}

} // namespace quaylo
