#include "protocol/TvnServerSocket.h"

#include "core/Events.h"
#include "protocol/ProtocolLog.h"

#include <QTcpSocket>

#include <algorithm>

namespace quaylo {

TvnServerSocket::TvnServerSocket(QObject *owner) : Component(owner), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] { acceptPending(); });
}

TvnServerSocket::~TvnServerSocket()
{
    for (TvnConnectionItem *item : m_items) {
        if (QTcpSocket *socket = item->connection()) {
            socket->disconnect(this);
            socket->abort();
        }
        item->release();
    }
    m_items.clear();
}

bool TvnServerSocket::Active() const
{
    return isLoading() ? m_activeWhileLoading : m_server->isListening();
}

void TvnServerSocket::setActive(bool active)
{
    if (isLoading()) {
        m_activeWhileLoading = active;
        return;
    }
    if (active == m_server->isListening())
        return;
    if (!active) {
        m_server->close();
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

void TvnServerSocket::acceptPending()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *item = new TvnConnectionItem;
        item->bind(socket);
        item->setMaxPayloadLength(m_maxPayloadLength);
        item->setReadComplete([this](TvnConnectionItem &connection, const QByteArray &payload) {
            raiseEvent(OnClientReadComplete, *this, connection, payload);
        });
        m_items.push_back(item);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (TvnConnectionItem *known = itemOf(socket))
                swallowExceptions(lcProtocol(), [known] { known->readAvailable(); });
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { handleDisconnected(socket); });
        swallowExceptions(lcProtocol(), [this, item] { raiseEvent(OnClientConnect, *this, *item); });
        if (!itemOf(socket))
            continue; // the handler closed it again
        // Data that came with the connection, or a peer that already left, is handled now.
        if (socket->state() != QAbstractSocket::ConnectedState)
            handleDisconnected(socket);
        else if (socket->bytesAvailable() > 0)
            swallowExceptions(lcProtocol(), [item] { item->readAvailable(); });
    }
}

void TvnServerSocket::handleDisconnected(QTcpSocket *socket)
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

TvnConnectionItem *TvnServerSocket::itemOf(QTcpSocket *socket) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [socket](const TvnConnectionItem *item) { return item->connection() == socket; });
    return it == m_items.end() ? nullptr : *it;
}

} // namespace quaylo
