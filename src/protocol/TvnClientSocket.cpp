#include "protocol/TvnClientSocket.h"

#include "core/Events.h"
#include "protocol/ProtocolLog.h"

namespace quaylo {

TvnClientSocket::TvnClientSocket(QObject *owner)
    : Component(owner), m_socket(new QTcpSocket(this)), m_localSocket(new QLocalSocket(this))
{
    m_item.setReadComplete([this](TvnConnectionItem &item, const QByteArray &payload) {
        raiseEvent(OnReadComplete, *this, item, payload);
    });
    watch(m_socket);
    watch(m_localSocket);
}

template <typename Socket>
void TvnClientSocket::watch(Socket *socket)
{
    connect(socket, &Socket::connected, this, [this, socket] { swallowExceptions(lcProtocol(), [&] { handleConnected(socket); }); });
    connect(socket, &Socket::disconnected, this, [this] { swallowExceptions(lcProtocol(), [this] { handleDisconnected(); }); });
    // Connection attempts fail every few seconds while a peer is away: worth a debug line only;
    // the owner of the link logs its drops.
    connect(socket, &Socket::errorOccurred, this, [this, socket] {
        const QString peer = m_localPath.isEmpty() ? QStringLiteral("%1:%2").arg(m_host.isEmpty() ? m_address : m_host).arg(m_port)
                                                   : m_localPath;
        qCDebug(lcProtocol).noquote() << peer << socket->errorString();
    });
    connect(socket, &Socket::readyRead, this, [this] { swallowExceptions(lcProtocol(), [this] { m_item.readAvailable(); }); });
}

TvnClientSocket::~TvnClientSocket()
{
    // No events for a component that is going away.
    m_socket->disconnect(this);
    m_localSocket->disconnect(this);
    m_socket->abort();
    m_localSocket->abort();
}

bool TvnClientSocket::Active() const
{
    if (isLoading())
        return m_activeWhileLoading;
    return m_socket->state() != QAbstractSocket::UnconnectedState || m_localSocket->state() != QLocalSocket::UnconnectedState;
}

void TvnClientSocket::setActive(bool active)
{
    if (isLoading()) {
        m_activeWhileLoading = active;
        return;
    }
    if (active == Active())
        return;
    if (active) {
        open();
    } else {
        m_socket->abort();
        m_localSocket->abort();
    }
}

void TvnClientSocket::Loaded()
{
    Component::Loaded();
    if (m_activeWhileLoading)
        setActive(true);
}

void TvnClientSocket::open()
{
    if (!m_localPath.isEmpty()) {
        m_localSocket->connectToServer(m_localPath);
        return;
    }
    int port = m_port;
    if (port == 0 && !m_service.isEmpty())
        port = m_service.toInt();
    if (port <= 0 || port > 65535)
        return;
    const QString host = m_host.isEmpty() ? m_address : m_host;
    m_socket->connectToHost(host, static_cast<quint16>(port));
}

void TvnClientSocket::handleConnected(QIODevice *socket)
{
    m_item.bind(socket);
    raiseEvent(OnConnect, *this, m_item);
}

void TvnClientSocket::handleDisconnected()
{
    // The handler still sees the old connection; the item lets go of it whatever the handler does.
    swallowExceptions(lcProtocol(), [this] { raiseEvent(OnDisconnect, *this, m_item); });
    m_item.unbind();
}

} // namespace quaylo
