#pragma once

#include "platform/CtrlAltDelSwitch.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceSupport.h"
#include "platform/Spooler.h"
#include "printing/TvnPrintControl.h"
#include "profile/SecurityPolicies.h"
#include "protocol/TvnServerSocket.h"
#include "service/AccountRequests.h"
#include "settings/TvnLocalConfig.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quaylo {

// The terminal service: does for the kiosk what the kiosk's account may not (policies,
// Ctrl+Alt+Del, print commands with the system's rights), keeps idle local printers paused, and
// passes the management server's announcement on to the kiosks. It listens where only this
// computer's programs reach it (a local socket; Windows: the loopback address) and obeys only the
// kiosk's account and the system's own.
class TQuayloService : public QObject
{
public:
    static constexpr int AnnouncementPort = 7469;
    // The longest message of the local link: a command byte and the print-command record.
    static constexpr qsizetype MaxLinkMessage = 1 + 524;

    // Who runs the process at the far end of a kiosk's connection (a QLocalSocket or a QTcpSocket).
    using PeerLookup = std::function<std::optional<platform::PeerAccount>(const QIODevice &connection)>;

    struct Parts
    {
        std::unique_ptr<platform::Spooler> spooler;        // none: no print work
        std::unique_ptr<platform::CtrlAltDelSwitch> ctrlAltDel;
        std::unique_ptr<platform::ServiceControl> services; // none: counted as active
        PeerLookup peerAccount;                              // none: the system's lookup
        // For a kiosk that runs under an account of its own (where the system has one).
        AccountRequests::Actions accountActions;
    };

    TQuayloService(std::shared_ptr<platform::Registry> registry, Parts parts, QObject *owner = nullptr);
    ~TQuayloService() override;

    TvnLocalConfig LocalConfig;
    TvnServerSocket ServerSocket;
    QUdpSocket UDPServer;
    QTimer Timer1;      // the printer tick, 500 ms
    QTimer ServerTimer; // the server tick, 2000 ms
    // Tests move the announcement elsewhere; 7469 in service.
    quint16 UdpPort = AnnouncementPort;
    // Announcements from another sender than the learned server are logged once in this time.
    qint64 IgnoredAnnouncementLogIntervalMs = 60 * 60 * 1000;

    // The requests about the customer's account; null where the kiosk runs as that account.
    AccountRequests *Accounts() const { return m_accountRequests.get(); }

    // Policy managers for command 29, applied in this order (not owned).
    void AddSecurityPolicyManager(SecurityPolicyManager *manager) { m_policyManagers.push_back(manager); }

    void ServiceCreate();
    void ServiceDestroy();
    void ServiceBeforeUninstall();
    // Whether this service does its work: not when a site terminal's service shares the PC
    // with a PIN kiosk's.
    bool Active() const;

    void ServerTimerTimer();
    void Timer1Timer();

    // One message of an admitted kiosk, as the link delivered it; `reply` answers that kiosk.
    using Reply = std::function<void(const QByteArray &message)>;
    void HandleKioskMessage(const platform::PeerAccount &peer, QByteArrayView message, const Reply &reply);

private:
    void admit(TvnConnectionItem &connection);
    std::optional<platform::PeerAccount> accountActedFor(const platform::PeerAccount &peer) const;
    void ServerSocketClientReadComplete(TvnConnectionItem &connection, const QByteArray &message);
    void UDPServerUDPRead();
    void Announced(const QHostAddress &sender, int interfaceIndex);
    void RelayServerAddress(const QString &address);
    void executeSecurity(const platform::PeerAccount &peer, QByteArrayView body, const Reply &reply);
    void executePrint(const platform::PeerAccount &peer, QByteArrayView body);
    void executeCtrlAltDel(QByteArrayView body);
    void addFirewallExceptions();
    void ensureTerminalIdentity();

    Parts m_parts;
    std::unique_ptr<TvnPrintControl> m_printControl;
    std::unique_ptr<AccountRequests> m_accountRequests;
    std::vector<SecurityPolicyManager *> m_policyManagers;
    std::map<TvnConnectionItem *, platform::PeerAccount> m_peers; // the admitted kiosks, by the account acted for
    QElapsedTimer m_ignoredAnnouncementLogged;
};

} // namespace quaylo
