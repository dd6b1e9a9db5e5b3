#pragma once

#include "protocol/FrameReassembler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>
#include <QString>
#include <QIODevice>
#include <QTcpSocket>

#include <functional>

namespace quaylo {

// The state of one framed connection: its socket (TCP, or a local socket of this computer), the
// reassembly of received frames and the sending of whole messages.
class TvnConnectionItem
{
public:
    using ReadComplete = std::function<void(TvnConnectionItem &item, const QByteArray &payload)>;

    TvnConnectionItem() = default;
    ~TvnConnectionItem() = default;
    TvnConnectionItem(const TvnConnectionItem &) = delete;
    TvnConnectionItem &operator=(const TvnConnectionItem &) = delete;

    // Sends one message as one frame; dropped when not connected or longer than a receiver
    // accepts. Returns whether the frame was queued.
    bool Send(QByteArrayView payload);
    bool Connected() const;
    QString RemoteAddress() const;

    // The connection's socket: a QTcpSocket or a QLocalSocket.
    QIODevice *stream() const { return m_connection; }
    // The TCP socket; null for a local socket.
    QTcpSocket *connection() const { return qobject_cast<QTcpSocket *>(m_connection.data()); }
    // Cuts the connection at once.
    void abort();

    // For the socket components.
    void bind(QIODevice *connection);
    void unbind();
    void resetReassembly() { m_reassembler.reset(); }
    void setMaxPayloadLength(std::int64_t length) { m_reassembler.setMaxPayloadLength(length); }
    // Reads what the socket holds and delivers each complete frame. A notification that arrives
    // while a delivery is running (a handler pumping events) is deferred until it returns.
    void readAvailable();
    void setReadComplete(ReadComplete callback) { m_readComplete = std::move(callback); }
    // Frees a heap-allocated item now, or, when it is inside its read procedure, once that has ended.
    void release();

    std::int64_t expectedLength() const { return m_reassembler.expectedLength(); }

private:
    bool m_busy = false;
    bool m_pending = false;
    bool m_releaseWhenIdle = false;
    FrameReassembler m_reassembler;
    QPointer<QIODevice> m_connection;
    ReadComplete m_readComplete;
};

} // namespace quaylo
