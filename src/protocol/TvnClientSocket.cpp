#include "protocol/TvnClientSocket.h"

#include "core/Events.h"
#include "protocol/ProtocolLog.h"

namespace quaylo {

TvnClientSocket::TvnClientSocket(QObject *owner) : Component(owner), m_socket(new QTcpSocket(this))
{
    m_item.setReadComplete([this](TvnConnectionItem &item, const QByteArray &payload) {
        raiseEvent(OnReadComplete, *this, item, payload);
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] { swallowExceptions(lcProtocol(), [this] { handleConnected(); }); });
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { swallowExceptions(lcProtocol(), [this] { handleDisconnected(); }); });
    // Connection attempts fail every few seconds while a peer is away: worth a debug line only;
    // the owner of the link logs its drops.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        qCDebug(lcProtocol).noquote() << QStringLiteral("%1:%2").arg(m_host.isEmpty() ? m_address : m_host).arg(m_port)
                                      << m_socket->errorString();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { swallowExceptions(lcProtocol(), [this] { m_item.readAvailable(); }); });
}

TvnClientSocket::~TvnClientSocket()
{
    // No events for a component that is going away.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool TvnClientSocket::Active() const
{
    if (isLoading())
        return m_activeWhileLoading;
    return m_socket->state() != QAbstractSocket::UnconnectedState;
}

void TvnClientSocket::setActive(bool active)
{
    if (isLoading()) {
        m_activeWhileLoading = active;
        return;
    }
    if (active == Active())
        return;
    if (active)
        open();
    else
        m_socket->abort();
}

void TvnClientSocket::Loaded()
{
    Component::Loaded();
    if (m_activeWhileLoading)
        setActive(true);
}

void TvnClientSocket::open()
{
    int port = m_port;
    if (port == 0 && !m_service.isEmpty())
        port = m_service.toInt();
    if (port <= 0 || port > 65535)
        return;
    const QString host = m_host.isEmpty() ? m_address : m_host;
    m_socket->connectToHost(host, static_cast<quint16>(port));
}

void TvnClientSocket::handleConnected()
{
    m_item.bind(m_socket);
    raiseEvent(OnConnect, *this, m_item);
}

void TvnClientSocket::handleDisconnected()
{
    // The handler still sees the old connection; the item lets go of it whatever the handler does.
    swallowExceptions(lcProtocol(), [this] { raiseEvent(OnDisconnect, *this, m_item); });
    m_item.unbind();
}

} // namespace quaylo
