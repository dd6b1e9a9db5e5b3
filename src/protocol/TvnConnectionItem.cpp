#include "protocol/TvnConnectionItem.h"

#include "core/Events.h"
#include "protocol/FrameFormat.h"
#include "protocol/ProtocolLog.h"

#include <QHostAddress>
#include <QLocalSocket>

namespace quaylo {

bool TvnConnectionItem::Send(QByteArrayView payload)
{
    try {
        if (!Connected() || payload.size() > framing::MaxPayloadLength)
            return false;
        return m_connection->write(framing::buildFrame(payload)) >= 0;
    } catch (...) {
        qCWarning(lcProtocol).noquote() << "a frame could not be sent:" << currentExceptionText();
        return false;
    }
}

bool TvnConnectionItem::Connected() const
{
    if (const auto *tcp = qobject_cast<const QAbstractSocket *>(m_connection.data()))
        return tcp->state() == QAbstractSocket::ConnectedState;
    if (const auto *local = qobject_cast<const QLocalSocket *>(m_connection.data()))
        return local->state() == QLocalSocket::ConnectedState;
    return false;
}

void TvnConnectionItem::abort()
{
    if (auto *tcp = qobject_cast<QAbstractSocket *>(m_connection.data()))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(m_connection.data()))
        local->abort();
}

QString TvnConnectionItem::RemoteAddress() const
{
    if (!Connected())
        return {};
    const auto *tcp = qobject_cast<const QAbstractSocket *>(m_connection.data());
    if (!tcp)
        return QStringLiteral("local");
    const QHostAddress address = tcp->peerAddress();
    bool isMappedIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isMappedIpv4);
    return isMappedIpv4 ? QHostAddress(ipv4).toString() : address.toString();
}

void TvnConnectionItem::bind(QIODevice *connection)
{
    if (m_connection != connection)
        m_reassembler.reset();
    m_connection = connection;
}

void TvnConnectionItem::unbind()
{
    m_connection = nullptr;
    m_reassembler.reset();
}

void TvnConnectionItem::readAvailable()
{
    if (m_busy) {
        m_pending = true;
        return;
    }
    m_busy = true;
    // Qt does not signal readyRead again while a handler of it runs, so data that arrived during
    // a delivery is picked up here as well as through the pending flag.
    do {
        m_pending = false;
        if (!m_connection)
            break;
        const QByteArray chunk = m_connection->readAll();
        if (chunk.isEmpty())
            continue;
        const auto result = m_reassembler.feed(chunk, [this](const QByteArray &payload) {
            if (m_readComplete)
                m_readComplete(*this, payload);
        });
        if (result == FrameReassembler::Result::BrokenLink && m_connection) {
            qCWarning(lcProtocol).noquote() << "a frame from" << RemoteAddress() << "declares an impossible length; closing that link";
            abort();
        }
    } while (!m_releaseWhenIdle && (m_pending || (m_connection && m_connection->bytesAvailable() > 0)));
    m_busy = false;
    if (m_releaseWhenIdle)
        delete this;
}

void TvnConnectionItem::release()
{
    if (m_busy)
        m_releaseWhenIdle = true;
    else
        delete this;
}

} // namespace quaylo
