#include "protocol/LocalServiceLink.h"

#include "core/Events.h"
#include "platform/LocalLinkEndpoint.h"
#include "platform/SystemIdentity.h"
#include "protocol/ProtocolLog.h"

#include <QDeadlineTimer>

namespace quaylo {

namespace {
constexpr int kReconnectIntervalMs = 2000;
} // namespace

LocalServiceLink::LocalServiceLink(QObject *owner)
    : TvnComponent(owner), m_socket(new TvnClientSocket(this)), m_timer(new QTimer(this))
{
    const platform::LocalLinkEndpoint endpoint = platform::localLinkEndpoint();
    m_socket->setLocalPath(QString::fromStdString(endpoint.socketPath));
    m_socket->setHost(QString::fromStdString(endpoint.host));
    m_socket->setPort(endpoint.port);
    m_socket->Loaded();
    m_socket->OnConnect = [this](TvnClientSocket &, TvnConnectionItem &) { handleConnected(); };
    m_socket->OnDisconnect = [this](TvnClientSocket &, TvnConnectionItem &) { handleDisconnected(); };
    m_socket->OnReadComplete = [this](TvnClientSocket &, TvnConnectionItem &, const QByteArray &message) {
        swallowExceptions(lcProtocol(), [&] { handleMessage(message); });
    };
    m_timer->setInterval(kReconnectIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        swallowExceptions(lcProtocol(), [this] {
            if (!m_socket->Active())
                m_socket->setActive(true);
        });
    });
}

void LocalServiceLink::Start()
{
    // Started first: a local socket may connect at once, and that stops the timer again.
    m_timer->start();
    swallowExceptions(lcProtocol(), [this] { m_socket->setActive(true); });
}

void LocalServiceLink::handleConnected()
{
    qCInfo(lcProtocol) << "connected to the terminal service";
    m_timer->stop();
    send(cmdExecCtrlAltDelData, encodeRecord(m_ctrlAltDel));
    send(cmdExecSysSecurityData, encodeRecord(m_security));
    // A command that may not have arrived must not go out with the number 0, which the service
    // ignores: a released receipt would wait on a paused queue.
    if (m_printCommandPending && m_printCommand.Sequence == 0)
        m_printCommand.Sequence = 1;
    m_printCommandPending = !send(cmdExecPrintData, encodeRecord(m_printCommand));
    m_printCommandSent.start();
    raiseEvent(OnLinkChange, true);
}

void LocalServiceLink::handleDisconnected()
{
    qCWarning(lcProtocol).noquote() << "the link to the terminal service is down; connecting again every" << m_timer->interval() << "ms";
    m_ctrlAltDel.Sequence = 0;
    m_security.Sequence = 0;
    if (m_printCommand.Sequence != 0 && m_printCommandSent.isValid() && m_printCommandSent.elapsed() < PrintCommandResendWindowMs)
        m_printCommandPending = true;
    m_printCommand.Sequence = 0;
    m_timer->start();
    raiseEvent(OnLinkChange, false);
}

void LocalServiceLink::handleMessage(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    const auto command = static_cast<TSessionCommand>(message[0]);
    const QByteArray body = message.mid(1);
    raiseEvent(OnReceived, command, body);
    if (command == cmdError && body.size() >= ServiceErrorSize) {
        qCCritical(lcProtocol).noquote() << "the terminal service reports:" << decodeServiceError(body);
        return;
    }
    if (command != cmdServerIPData || body.size() < ServerAddressSize)
        return;
    // A discovered address only matters while the terminal has no server to talk to.
    const bool serverConnected = m_remoteClient && m_remoteClient->Online();
    if (!serverConnected && m_localConfig && m_localConfig->FindServer())
        m_localConfig->SetDiscoveredServer(decodeServerAddress(body));
}

void LocalServiceLink::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    if (message.Msg != bus::BlockCtrlAltDel && message.Msg != bus::AllowCtrlAltDel)
        return;
    ++m_ctrlAltDel.Sequence;
    m_ctrlAltDel.Lock = message.Msg == bus::BlockCtrlAltDel;
    send(cmdExecCtrlAltDelData, encodeRecord(m_ctrlAltDel));
}

void LocalServiceLink::SendSecurity(const SecuritySettings &security)
{
    if (!m_remoteClient || !m_remoteClient->Online())
        return;
    ++m_security.Sequence;
    m_security.NoShowDrives = security.NoShowDrives;
    m_security.DisabledDrives = security.DisabledDrives;
    m_security.SecurityIds = security.WinSecurityIds;
    m_security.ExecuteByAccountType = security.WinSecurityByAccountType;
    m_security.UserSID = QString::fromStdString(platform::userSid());
    m_security.RestrictedAccount = !platform::isAdministrator();
    send(cmdExecSysSecurityData, encodeRecord(m_security));
}

void LocalServiceLink::SendPrintCommand(const QString &printerName, const QString &userFilter, qint32 jobId,
                                        TPrintCommand command)
{
    ++m_printCommand.Sequence;
    m_printCommand.PrinterName = printerName;
    m_printCommand.UserFilter = userFilter;
    m_printCommand.JobId = jobId;
    m_printCommand.Command = command;
    m_printCommandPending = !send(cmdExecPrintData, encodeRecord(m_printCommand));
    m_printCommandSent.start();
}

bool LocalServiceLink::Flush(int timeoutMs)
{
    QIODevice *stream = m_socket->Connection().stream();
    if (!stream || !Connected())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (stream->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !stream->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    }
    if (stream->bytesToWrite() == 0)
        return true;
    qCWarning(lcProtocol) << "the last messages to the terminal service did not leave within" << timeoutMs << "ms";
    return false;
}

bool LocalServiceLink::send(TSessionCommand command, const QByteArray &payload)
{
    bool sent = false;
    swallowExceptions(lcProtocol(), [&] {
        sent = m_socket->Connection().Send(buildMessage(command, payload));
        if (sent)
            raiseEvent(OnSent, command, payload);
    });
    return sent;
}

} // namespace quaylo
