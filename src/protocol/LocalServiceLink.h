#pragma once

#include "core/TvnComponent.h"
#include "protocol/LocalLinkRecords.h"
#include "protocol/SessionCommand.h"
#include "protocol/TRemoteClient.h"
#include "protocol/TvnClientSocket.h"
#include "settings/TvnLocalConfig.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace quaylo {

// The profile's security settings that travel to the service.
struct SecuritySettings
{
    qint32 NoShowDrives = 0;
    qint32 DisabledDrives = 0;
    QString WinSecurityIds;
    qint32 WinSecurityByAccountType = 0;
};

// The kiosk's end of the link to the terminal service on the same PC: it hands the service what
// the kiosk's account may not do itself (Ctrl+Alt+Del, Windows policies, print-job commands) and
// takes the server address the service discovered. The link reconnects on its own; records made
// while it is down are not queued, the latest of each kind goes out when it comes up.
class LocalServiceLink : public TvnComponent
{
public:
    explicit LocalServiceLink(QObject *owner = nullptr);

    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    TvnLocalConfig *LocalConfig() const { return m_localConfig; }
    void setLocalConfig(TvnLocalConfig *config) { m_localConfig = config; }
    // The service's local socket (Windows: 127.0.0.1, port 7468); tests point it elsewhere.
    TvnClientSocket &ServiceClientSocket() { return *m_socket; }
    // 2000 ms in service.
    QTimer &ServiceTimer() { return *m_timer; }

    // One connection attempt now, then one every timer interval while the link is down.
    void Start();
    bool Connected() const { return m_socket->Connection().Connected(); }
    // Waits, `timeoutMs` at most, until what was sent has left for the service: at the kiosk's
    // end no event loop writes it out any more. Whether it left.
    bool Flush(int timeoutMs);

    // After a profile arrived from the server: the security record is filled from it and sent.
    void SendSecurity(const SecuritySettings &security);
    // After a command of the print control.
    void SendPrintCommand(const QString &printerName, const QString &userFilter, qint32 jobId, TPrintCommand command);

    const TCtrlAltDelRec &CtrlAltDelRecord() const { return m_ctrlAltDel; }
    const TSysSecurityRec &SecurityRecord() const { return m_security; }
    const TPrintCommandRec &PrintCommandRecord() const { return m_printCommand; }
    // A print command sent this long before the link dropped may not have arrived: it goes out
    // again, with a new number, when the link comes back. 2000 ms in service.
    int PrintCommandResendWindowMs = 2000;

    // What crosses the link, for diagnostics; sent messages only when they went out.
    std::function<void(TSessionCommand command, const QByteArray &payload)> OnSent;
    std::function<void(TSessionCommand command, const QByteArray &payload)> OnReceived;
    std::function<void(bool connected)> OnLinkChange;

protected:
    void HandleBusMessage(TMessage &message) override;

private:
    bool send(TSessionCommand command, const QByteArray &payload);
    void handleConnected();
    void handleDisconnected();
    void handleMessage(const QByteArray &message);

    TvnClientSocket *m_socket;
    QTimer *m_timer;
    QPointer<TRemoteClient> m_remoteClient;
    QPointer<TvnLocalConfig> m_localConfig;
    TCtrlAltDelRec m_ctrlAltDel;
    TSysSecurityRec m_security;
    TPrintCommandRec m_printCommand;
    bool m_printCommandPending = false; // not known to have reached the service
    QElapsedTimer m_printCommandSent;
};

} // namespace quaylo
