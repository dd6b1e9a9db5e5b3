#include "protocol/TRemoteClient.h"

#include "core/CurrencyFormat.h"
#include "core/Events.h"
#include "core/SystemActions.h"
#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "platform/SystemIdentity.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolLog.h"

namespace quaylo {

namespace {

constexpr int kReconnectIntervalMs = 10000;
constexpr int kWatchdogIntervalMs = 180000;

// A message whose payload is too short or holds a value outside its enumeration; it is dropped.
struct MalformedMessage
{
};

template <typename Record>
Record recordOf(QByteArrayView body)
{
    const auto record = decodePayload<Record>(body);
    if (!record)
        throw MalformedMessage{};
    return *record;
}

template <typename E>
E enumOf(QByteArrayView body)
{
    if (body.isEmpty() || static_cast<std::uint8_t>(body[0]) >= enumCount<E>())
        throw MalformedMessage{};
    return static_cast<E>(body[0]);
}

std::uint8_t byteOf(QByteArrayView body)
{
    if (body.isEmpty())
        throw MalformedMessage{};
    return static_cast<std::uint8_t>(body[0]);
}

} // namespace

TRemoteClient::TRemoteClient(QObject *owner)
    : TvnComponent(owner),
      m_socket(new TvnClientSocket(this)),
      m_reconnectTimer(new QTimer(this)),
      m_watchdogTimer(new QTimer(this))
{
    m_socket->Loaded();
    m_socket->OnConnect = [this](TvnClientSocket &, TvnConnectionItem &) { handleConnected(); };
    m_socket->OnDisconnect = [this](TvnClientSocket &, TvnConnectionItem &) { handleDisconnected(); };
    m_socket->OnReadComplete = [this](TvnClientSocket &, TvnConnectionItem &, const QByteArray &payload) {
        handleMessage(payload);
    };
    m_reconnectTimer->setInterval(kReconnectIntervalMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, [this] { swallowExceptions(lcProtocol(), [this] { CheckConnection(); }); });
    m_reconnectTimer->start();
    m_watchdogTimer->setInterval(kWatchdogIntervalMs);
    connect(m_watchdogTimer, &QTimer::timeout, this, [this] { swallowExceptions(lcProtocol(), [this] { handleWatchdog(); }); });
}

TRemoteClient::~TRemoteClient()
{
    // Going away is not a disconnect the rest of the terminal must hear of.
    m_socket->OnDisconnect = nullptr;
}

void TRemoteClient::Loaded()
{
    TvnComponent::Loaded();
    Reinitialize();
}

// --- connection and registration -------------------------------------------------------------

void TRemoteClient::Reinitialize()
{
    m_reconnectTimer->stop();
    swallowExceptions(lcProtocol(), [this] {
        setSessionType(stNone);
        setRegistered(false);
        if (m_localConfig) {
            m_socket->setHost(m_localConfig->ServerAddress());
            m_socket->setPort(m_localConfig->ServerPort());
        } else {
            m_socket->setHost(QString());
            m_socket->setPort(ManagementServerPort);
        }
    });
    m_reconnectTimer->start();
}

void TRemoteClient::CheckConnection()
{
    if (!m_active)
        return;
    if (!m_socket->Active()) {
        setRegistered(false);
        m_profileReceived = false;
        m_socket->setActive(true);
    } else if (!m_registered) {
        sendRegistration();
    } else if (!m_profileReceived) {
        sendRegistration();
        requestProfile();
    }
}

void TRemoteClient::handleConnected()
{
    qCInfo(lcProtocol).noquote() << "connected to the server at" << QStringLiteral("%1:%2").arg(m_socket->Host()).arg(m_socket->Port());
    m_connected = true;
    sendRegistration();
    BroadcastBusMessage(bus::ServerConnected);
    raiseEvent(OnConnect, *this);
    m_watchdogTimer->start();
}

void TRemoteClient::handleDisconnected()
{
    if (!m_connected)
        return;
    qCWarning(lcProtocol).noquote() << "the link to the server is down; connecting again every" << ReconnectInterval() << "ms";
    m_connected = false;
    setRegistered(false);
    m_profileReceived = false;
    BroadcastBusMessage(bus::ServerDisconnected);
    m_watchdogTimer->stop();
    raiseEvent(OnDisconnect, *this);
}

void TRemoteClient::handleWatchdog()
{
    // No ping for too long: drop the link; the disconnect steps follow and the reconnect timer
    // connects again.
    qCWarning(lcProtocol).noquote() << "no ping from the server for" << WatchdogInterval() << "ms; dropping the link";
    m_watchdogTimer->stop();
    m_socket->setActive(false);
}

void TRemoteClient::setRegistered(bool registered)
{
    if (registered == m_registered)
        return;
    m_registered = registered;
    if (registered)
        send(cmdBreak, QByteArray(1, static_cast<char>(m_breakState)));
    BroadcastBusMessage(bus::RegistrationChanged);
    raiseEvent(OnRegister, *this, registered);
}

TRegistrationRec TRemoteClient::RegistrationRecord() const
{
    const bool thinClient = m_localConfig && m_localConfig->ThinClient();
    const QString userName = m_localConfig ? m_localConfig->UserName() : QString::fromStdString(platform::userName());
    QString name = (thinClient ? userName : QString::fromStdString(platform::computerName())).left(100);
    if (m_terminalType == ttPrepaidPinKiosk) {
        const QString password = m_localConfig ? m_localConfig->AuthorizationPassword() : QString();
        name = (name + QString::fromUtf16(RegistrationPasswordSeparator) + password).left(100);
    }
    TRegistrationRec record;
    record.Name = name;
    record.TerminalType = m_terminalType;
    record.Guid = m_localConfig ? m_localConfig->TerminalGuid().left(38) : QString();
    return record;
}

void TRemoteClient::sendRegistration()
{
    send(cmdRegistration, encodeRecord(RegistrationRecord()));
}

void TRemoteClient::requestProfile()
{
    send(cmdMervaneXML);
}

void TRemoteClient::send(TSessionCommand command, QByteArrayView payload)
{
    m_socket->Connection().Send(buildMessage(command, payload));
}

// --- session state ---------------------------------------------------------------------------

void TRemoteClient::setSessionType(TSessionType type)
{
    if (type == m_sessionType)
        return;
    m_sessionType = type;
    if (type != stNone) {
        BroadcastBusMessage(bus::SessionStarted);
        raiseEvent(OnStartNewSession, *this, type);
        return;
    }
    m_sessionCost = TSessionCostRec::noSession();
    m_breakState = btNone;
    m_billableEnded = false;
    BroadcastBusMessage(bus::SessionEnded);
    raiseEvent(OnEndSession, *this);
}

Currency TRemoteClient::CoinCredit() const
{
    return m_coinMachine ? m_coinMachine->Credit() : Currency();
}

QString TRemoteClient::CostText() const
{
    const QString mask = m_profile ? m_profile->currencyMask() : QStringLiteral("0.00");
    if (m_sessionType == stNone)
        return formatAmount(CoinCredit(), mask);
    const Currency amount = isPrepaidSession(m_sessionType) ? m_sessionCost.RestCredit : m_sessionCost.Cost;
    return formatAmount(amount, mask) + QStringLiteral(" \\ (") + datetime::formatDuration(m_sessionCost.Time)
        + u')';
}

// --- requests --------------------------------------------------------------------------------

void TRemoteClient::Logout()
{
    send(cmdLog, QByteArray(1, static_cast<char>(stNone)));
}

void TRemoteClient::RequestProducts()
{
    send(cmdProducts);
}

void TRemoteClient::RequestSessionInfo()
{
    send(cmdSessionInfo);
}

void TRemoteClient::RequestTransHistory()
{
    send(cmdTransHistory);
}

void TRemoteClient::RequestUserData()
{
    send(cmdUserData);
}

void TRemoteClient::SendMessage(const TMessageRec &message)
{
    send(cmdMessage, encodeRecord(message));
}

void TRemoteClient::SendOrders(const TOrderList &orders)
{
    send(cmdOrders, encodeList(orders));
}

void TRemoteClient::SaveUserData(const TUserRec &user)
{
    send(cmdEditedUserData, encodeRecord(user));
}

void TRemoteClient::AddCodeCredit(const QString &code)
{
    send(cmdCodeCredit, encodeCode(code));
}

TvnError TRemoteClient::CreateCodeFromCredit()
{
    if (!m_connected)
        return errConnection;
    if (!m_registered)
        return errRegistration;
    if (m_coinMachine)
        send(cmdCreateCodeFromCredit, encodeAmount(m_coinMachine->Credit()));
    return errNone;
}

// --- receiving -------------------------------------------------------------------------------

void TRemoteClient::handleMessage(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    const auto command = static_cast<TSessionCommand>(message[0]);
    try {
        dispatch(command, QByteArrayView(message).sliced(1));
        raiseEvent(OnSessionCommand, *this, command);
    } catch (...) {
        // The message is lost; the link stays up.
        qCWarning(lcProtocol).noquote() << "message" << int(command) << "from the server dropped:" << currentExceptionText();
    }
}

void TRemoteClient::dispatch(TSessionCommand command, QByteArrayView body)
{
    switch (command) {
    case cmdLog:
        setSessionType(enumOf<TSessionType>(body));
        break;
    case cmdMervaneXML:
        receiveProfile(body);
        break;
    case cmdBreak: {
        const auto breakState = enumOf<TBreakType>(body);
        if (breakState != m_breakState) {
            m_breakState = breakState;
            send(cmdBreak, QByteArray(1, static_cast<char>(breakState)));
            raiseEvent(OnBreakChange, *this, breakState);
        }
        break;
    }
    case cmdLogOut: {
        const bool ended = byteOf(body) != 0;
        if (ended != m_billableEnded) {
            m_billableEnded = ended;
            BroadcastBusMessage(ended ? bus::BillableSessionEnded : bus::SessionStarted);
            raiseEvent(ended ? OnEndBillableSession : OnContinueBillableSession, *this);
        }
        break;
    }
    case cmdUserData:
        raiseEvent(OnUserData, *this, recordOf<TUserRec>(body));
        break;
    case cmdEditedUserData:
        raiseEvent(OnUserDataEdited, *this);
        break;
    case cmdCreateUserAccount:
        raiseEvent(OnUserAccountCreated, *this);
        break;
    case cmdSessionCost:
        m_sessionCost = recordOf<TSessionCostRec>(body);
        BroadcastBusMessage(bus::SessionCostChanged);
        raiseEvent(OnSessionCost, *this, m_sessionCost);
        break;
    case cmdSessionInfo:
        raiseEvent(OnSessionInfo, *this, recordOf<TSessionInfoRec>(body));
        break;
    case cmdMessage:
        raiseEvent(OnNewMessage, *this, recordOf<TMessageRec>(body));
        break;
    case cmdProducts:
        raiseEvent(OnProductList, *this, decodeList<TProductRec>(body));
        break;
    case cmdLogHistory:
        raiseEvent(OnLogHistoryList, *this, decodeList<TLogHistoryRec>(body));
        break;
    case cmdTransHistory:
        raiseEvent(OnTransList, *this, decodeList<TSaleRec>(body));
        break;
    case cmdClients:
        raiseEvent(OnClientList, *this, decodeList<TClientRec>(body));
        break;
    case cmdAppNames:
        raiseEvent(OnAppNameList, *this, decodeList<TAppName>(body));
        break;
    case cmdPrintTransactions:
        raiseEvent(OnPrintTransList, *this, decodeList<TSaleRec>(body));
        break;
    case cmdFlatPricings:
        raiseEvent(OnFlatPricingList, *this, decodeList<TFlatPricingRec>(body));
        break;
    case cmdQuayloCode:
        raiseEvent(OnNewPrepaidCodeCreated, *this, recordOf<TQuayloCode>(body));
        break;
    case cmdAcceptCredit: {
        const auto accepted = recordOf<TAcceptCreditRec>(body);
        if (accepted.PayType == ptMachineCash && m_coinMachine)
            m_coinMachine->CreditAcceptedByServer(accepted.Amount);
        raiseEvent(OnCreditAccept, *this, accepted);
        break;
    }
    case cmdSystemEvent:
        runSystemAction(static_cast<TSystemActionType>(byteOf(body)));
        break;
    case cmdError:
        raiseEvent(OnError, *this, static_cast<TvnError>(byteOf(body)));
        break;
    case cmdRegistration:
        setRegistered(true);
        break;
    case cmdCheckUserData: {
        const auto checked = recordOf<TCheckUserData>(body);
        const bool addCreditForbidden = m_profile && !m_profile->allowAddCredit();
        if (m_sessionType == stNone && addCreditForbidden)
            raiseEvent(OnError, *this, errNoMinCredit);
        else
            raiseEvent(OnReceiptUserCreditData, *this, checked);
        break;
    }
    case cmdPing:
        receivePing();
        break;
    default:
        break;
    }
}

void TRemoteClient::receiveProfile(QByteArrayView body)
{
    const QString text = fromWindows1252(scrambleText(body, profileKey(), ScrambleDirection::Decode));
    // Without a profile document attached there is nothing that could fail to apply.
    // A profile that could not be read leaves the default one in force, so it is asked for again
    // even when an earlier one had been applied.
    m_profileReceived = m_profile ? m_profile->applyReceivedProfile(text) : true;
    BroadcastBusMessage(bus::ProfileApplied);
    raiseEvent(OnXMLProfile, *this, text);
}

void TRemoteClient::receivePing()
{
    m_watchdogTimer->start();
    if (!m_registered) {
        sendRegistration();
    } else if (!m_profileReceived) {
        sendRegistration();
        requestProfile();
    }
    send(cmdPing);
}

void TRemoteClient::runSystemAction(TSystemActionType action)
{
    switch (action) {
    case satShutdown:
        ShutdownWindows();
        break;
    case satRestart:
        RestartWindows();
        break;
    case satLogOff:
        LogOffWindows();
        break;
    case satCloseClient:
        BroadcastBusMessage(bus::QuitProgram);
        break;
    default:
        break;
    }
}

std::uint32_t TRemoteClient::profileKey() const
{
    return m_localConfig ? static_cast<std::uint32_t>(m_localConfig->ProfileKey()) : DefaultProfileKey;
}

} // namespace quaylo
