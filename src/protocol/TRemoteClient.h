#pragma once

#include "core/Currency.h"
#include "core/Enumerations.h"
#include "core/Events.h"
#include "core/TvnComponent.h"
#include "protocol/CoinCreditStore.h"
#include "protocol/ExchangeRecords.h"
#include "protocol/ProfileDocument.h"
#include "protocol/ProtocolLog.h"
#include "protocol/SessionCommand.h"
#include "protocol/TvnClientSocket.h"
#include "settings/TvnLocalConfig.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace quaylo {

// The terminal's side of the link to the site's management server: registration, keep-alive,
// reconnection, every message the server sends, and the requests of the rest of the terminal.
class TRemoteClient : public TvnComponent
{
public:
    // Several listeners may hear each event (the windows subscribe); see quaylo::Event.
    template <typename... Params>
    using Event = quaylo::Event<TRemoteClient & /*sender*/, Params...>;

    explicit TRemoteClient(QObject *owner = nullptr);
    ~TRemoteClient() override;

    // Gates the reconnect timer's work only; clearing it leaves an open connection open.
    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    TRemoteTerminalType TerminalType() const { return m_terminalType; }
    void setTerminalType(TRemoteTerminalType type) { m_terminalType = type; }
    ProfileDocument *MervaneDocument() const { return m_profile; }
    void setMervaneDocument(ProfileDocument *document) { m_profile = document; }
    CoinCreditStore *CoinMachine() const { return m_coinMachine; }
    void setCoinMachine(CoinCreditStore *coinMachine) { m_coinMachine = coinMachine; }
    TvnLocalConfig *LocalConfig() const { return m_localConfig; }
    void setLocalConfig(TvnLocalConfig *config) { m_localConfig = config; }
    // 10000 ms and 180000 ms in service; shorter in tests.
    int ReconnectInterval() const { return m_reconnectTimer->interval(); }
    void setReconnectInterval(int ms) { m_reconnectTimer->setInterval(ms); }
    int WatchdogInterval() const { return m_watchdogTimer->interval(); }
    void setWatchdogInterval(int ms) { m_watchdogTimer->setInterval(ms); }

    Event<> OnConnect{lcProtocol, "OnConnect"};
    Event<> OnDisconnect{lcProtocol, "OnDisconnect"};
    Event<bool /*Registered*/> OnRegister{lcProtocol, "OnRegister"};
    Event<const QString & /*XMLProfile*/> OnXMLProfile{lcProtocol, "OnXMLProfile"};
    Event<TSessionType> OnStartNewSession{lcProtocol, "OnStartNewSession"};
    Event<> OnEndSession{lcProtocol, "OnEndSession"};
    Event<> OnEndBillableSession{lcProtocol, "OnEndBillableSession"};
    Event<> OnContinueBillableSession{lcProtocol, "OnContinueBillableSession"};
    Event<TBreakType> OnBreakChange{lcProtocol, "OnBreakChange"};
    Event<const TSessionCostRec &> OnSessionCost{lcProtocol, "OnSessionCost"};
    Event<const TSessionInfoRec &> OnSessionInfo{lcProtocol, "OnSessionInfo"};
    Event<TvnError> OnError{lcProtocol, "OnError"};
    Event<const TMessageRec &> OnNewMessage{lcProtocol, "OnNewMessage"};
    Event<const TUserRec &> OnUserData{lcProtocol, "OnUserData"};
    Event<> OnUserDataEdited{lcProtocol, "OnUserDataEdited"};
    Event<> OnUserAccountCreated{lcProtocol, "OnUserAccountCreated"};
    Event<const TSaleList &> OnTransList{lcProtocol, "OnTransList"};
    Event<const TSaleList &> OnPrintTransList{lcProtocol, "OnPrintTransList"};
    Event<const TProductList &> OnProductList{lcProtocol, "OnProductList"};
    Event<const TLogHistoryList &> OnLogHistoryList{lcProtocol, "OnLogHistoryList"};
    Event<const TClientList &> OnClientList{lcProtocol, "OnClientList"};
    Event<const TAppNameList &> OnAppNameList{lcProtocol, "OnAppNameList"};
    Event<const TFlatPricingList &> OnFlatPricingList{lcProtocol, "OnFlatPricingList"};
    Event<const TAcceptCreditRec &> OnCreditAccept{lcProtocol, "OnCreditAccept"};
    Event<const TCheckUserData &> OnReceiptUserCreditData{lcProtocol, "OnReceiptUserCreditData"};
    Event<const TQuayloCode &> OnNewPrepaidCodeCreated{lcProtocol, "OnNewPrepaidCodeCreated"};
    Event<TSessionCommand> OnSessionCommand{lcProtocol, "OnSessionCommand"};

    // Requests; each is dropped silently while the link is down.
    void Logout();
    void RequestProducts();
    void RequestSessionInfo();
    void RequestTransHistory();
    void RequestUserData();
    // A message for the staff carries the staff identifier as its recipient.
    void SendMessage(const TMessageRec &message);
    void SendOrders(const TOrderList &orders);
    void SaveUserData(const TUserRec &user);
    void AddCodeCredit(const QString &code);
    // Asks the server for a prepaid code worth the coin machine's credit.
    TvnError CreateCodeFromCredit();

    bool Online() const { return m_connected; }
    bool Registered() const { return m_registered; }
    bool ProfileReceived() const { return m_profileReceived; }
    TSessionType SessionType() const { return m_sessionType; }
    TBreakType BreakState() const { return m_breakState; }
    bool BillableEnded() const { return m_billableEnded; }
    const TSessionCostRec &SessionCost() const { return m_sessionCost; }
    Currency CoinCredit() const;
    // The session bar's text: the coin credit, or the session's credit or cost with its time.
    QString CostText() const;

    // Takes the server address and port from the local configuration again.
    void Reinitialize();
    // The reconnect timer's step, run now: connect, or register and ask for the profile.
    void CheckConnection();
    // The registration record as it is sent.
    TRegistrationRec RegistrationRecord() const;

    void Loaded() override;

protected:
    // Bus messages do not concern the remote client.
    void HandleBusMessage(TMessage &) override {}

private:
    void send(TSessionCommand command, QByteArrayView payload = {});
    void sendRegistration();
    void requestProfile();
    void setRegistered(bool registered);
    void setSessionType(TSessionType type);
    void handleConnected();
    void handleDisconnected();
    void handleWatchdog();
    void handleMessage(const QByteArray &message);
    void dispatch(TSessionCommand command, QByteArrayView body);
    void receiveProfile(QByteArrayView body);
    void receivePing();
    void runSystemAction(TSystemActionType action);
    std::uint32_t profileKey() const;

    TvnClientSocket *m_socket;
    QTimer *m_reconnectTimer;
    QTimer *m_watchdogTimer;
    QPointer<ProfileDocument> m_profile;
    QPointer<CoinCreditStore> m_coinMachine;
    QPointer<TvnLocalConfig> m_localConfig;
    TRemoteTerminalType m_terminalType = ttSiteTerminal;
    bool m_active = false;
    bool m_connected = false;
    bool m_registered = false;
    bool m_profileReceived = false;
    TSessionType m_sessionType = stNone;
    TBreakType m_breakState = btNone;
    bool m_billableEnded = false;
    TSessionCostRec m_sessionCost = TSessionCostRec::noSession();
};

} // namespace quaylo
