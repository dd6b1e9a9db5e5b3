#pragma once

#include "core/Component.h"
#include "protocol/TvnConnectionItem.h"

#include <QLocalSocket>
#include <QTcpSocket>

#include <functional>

namespace quaylo {

// The connecting side of a framed link: one outgoing connection and its item, over TCP or, when
// LocalPath is set, over a local socket of this computer.
class TvnClientSocket : public Component
{
public:
    using TvnSocketNotifyEvent = std::function<void(TvnClientSocket &sender, TvnConnectionItem &connection)>;
    using TvnSocketReadCompleteEvent =
        std::function<void(TvnClientSocket &sender, TvnConnectionItem &connection, const QByteArray &payload)>;

    explicit TvnClientSocket(QObject *owner = nullptr);
    ~TvnClientSocket() override;

    // True while connecting or connected. Setting it during loading takes effect in Loaded().
    bool Active() const;
    void setActive(bool active);
    QString Address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }
    // Host name; takes precedence over Address when set.
    QString Host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    int Port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    // A service name standing for the port; used only when Port is 0 and it is a number.
    QString Service() const { return m_service; }
    void setService(const QString &service) { m_service = service; }

    // A local socket in place of TCP (Unix: the socket file). Set it while inactive.
    QString LocalPath() const { return m_localPath; }
    void setLocalPath(const QString &path) { m_localPath = path; }

    TvnSocketNotifyEvent OnConnect;
    TvnSocketNotifyEvent OnDisconnect;
    TvnSocketReadCompleteEvent OnReadComplete;

    TvnConnectionItem &Connection() { return m_item; }
    void Loaded() override;

private:
    template <typename Socket>
    void watch(Socket *socket);
    void open();
    void handleConnected(QIODevice *socket);
    void handleDisconnected();

    TvnConnectionItem m_item;
    QTcpSocket *m_socket;
    QLocalSocket *m_localSocket;
    QString m_localPath;
    bool m_activeWhileLoading = false;
    QString m_address;
    QString m_host;
    QString m_service;
    int m_port = 0;
};

} // namespace quaylo
