/*
 * Does a kiosk's privileged work: the server tick opens the local link, each connection is checked
 * once by the account of the process behind it, and its messages are then carried out for the
 * account kept in m_peers. The printer tick pauses printers whose queue is empty, and server
 * announcements heard over UDP are checked, stored and sent to the admitted connections. The
 * constructor only sets up parts and callbacks; ServiceCreate starts the timers, and
 * ServiceDestroy stops them and resumes the printers. The handlers share m_peers and LocalConfig
 * without a lock, so they must all run on one thread.
 */
#include "service/TQuayloService.h"

#include "core/Events.h"
#include "platform/LocalLinkEndpoint.h"
#include "protocol/LocalLinkRecords.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/SessionCommand.h"
#include "service/ConnectedNetwork.h"
#include "service/ServiceLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUuid>

namespace quaylo {

namespace {

constexpr int kPrinterTickMs = 500;
constexpr int kServerTickMs = 2000;
constexpr char kPinKioskServiceOfSiteTerminal[] = "MervaneService";
constexpr char kUninstallData[] = "unins000.dat";

struct FirewallProgram
{
    const char *file;
    const char *name;
};

// The product's programs by the service's terminal type.
struct FirewallPrograms
{
    TRemoteTerminalType type;
    // Each row must fill both places: one left out would hold null pointers, and
    // addFirewallExceptions goes through both without a check.
    FirewallProgram programs[2];
};

constexpr FirewallPrograms kFirewallPrograms[] = {
    {ttSiteTerminal, {{"Mervane.exe", "Mervane Client"}, {"MervaneSC.exe", "Mervane Service"}}},
    {ttPrepaidPinKiosk, {{"Quaylo.exe", "Quaylo"}, {"QuayloSC.exe", "Quaylo Service"}}},
};

// Both Delete keys, mapped to nothing: the extended one (E0 53) and the keypad's (53).
const std::vector<std::uint8_t> &deleteKeysMap()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::uint8_t> map = platform::scancodeMapRemoving({0xE053, 0x0053});
    return map;
}

// The lookup used when Parts brings none. A local socket is asked through its descriptor, a TCP
// connection is looked up by the addresses and ports of its two ends, and any other device gives
// null, which admit() refuses.
std::optional<platform::PeerAccount> systemPeerAccount(const QIODevice &connection)
{
    if (const auto *local = qobject_cast<const QLocalSocket *>(&connection))
        return platform::localSocketPeerAccount(local->socketDescriptor());
    if (const auto *tcp = qobject_cast<const QTcpSocket *>(&connection))
        return platform::localPeerAccount(tcp->peerAddress().toString().toStdString(), tcp->peerPort(),
                                          tcp->localAddress().toString().toStdString(), tcp->localPort());
    return std::nullopt;
}

} // namespace

TQuayloService::TQuayloService(std::shared_ptr<platform::Registry> registry, Parts parts, QObject *owner)
    : QObject(owner), LocalConfig(this, std::move(registry)), ServerSocket(this), m_parts(std::move(parts))
{
    if (!m_parts.peerAccount)
        m_parts.peerAccount = systemPeerAccount;
    // A null m_printControl stands for "no print work" from here on. It borrows the spooler, which
    // outlives it because m_parts is declared earlier and so destroyed later.
    if (m_parts.spooler)
        m_printControl = std::make_unique<TvnPrintControl>(m_parts.spooler.get());
    LocalConfig.setTerminalType(ttSiteTerminal);
    // Only programs of this computer may ask; the check of their account follows on connect.
    const platform::LocalLinkEndpoint endpoint = platform::localLinkEndpoint();
    ServerSocket.setLocalPath(QString::fromStdString(endpoint.socketPath));
    // A socket path takes the place of the TCP port, which is then 0.
    ServerSocket.setPort(endpoint.socketPath.empty() ? endpoint.port : 0);
    ServerSocket.setListenAddress(QHostAddress(QString::fromStdString(endpoint.host)));
    ServerSocket.setMaxPayloadLength(MaxLinkMessage);
    ServerSocket.Loaded();
    // Whether this object exists also decides how accountActedFor judges a peer: null means the
    // kiosk runs as the customer's account itself. It is both a child and held by the unique_ptr,
    // which deletes it first and so takes it off the list of children.
    if (!endpoint.accountSocketPath.empty())
        m_accountRequests =
            std::make_unique<AccountRequests>(LocalConfig, m_parts.spooler.get(), m_parts.accountActions, this);
    ServerSocket.OnClientConnect = [this](TvnServerSocket &, TvnConnectionItem &connection) { admit(connection); };
    // The map is keyed by the connection's address, so the entry must go with the connection:
    // RelayServerAddress would otherwise use a dead pointer, and a new connection at the same
    // address would pass as admitted.
    ServerSocket.OnClientDisconnect = [this](TvnServerSocket &, TvnConnectionItem &connection) { m_peers.erase(&connection); };
    ServerSocket.OnClientReadComplete = [this](TvnServerSocket &, TvnConnectionItem &connection, const QByteArray &message) {
        swallowExceptions(lcService(), [&] { ServerSocketClientReadComplete(connection, message); });
    };
    connect(&UDPServer, &QUdpSocket::readyRead, this, [this] { swallowExceptions(lcService(), [this] { UDPServerUDPRead(); }); });
    // The timers are only set up here, so a service made just for ServiceBeforeUninstall never
    // ticks.
    Timer1.setInterval(kPrinterTickMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ServerTimer.setInterval(kServerTickMs);
    connect(&ServerTimer, &QTimer::timeout, this, [this] { ServerTimerTimer(); });
}

TQuayloService::~TQuayloService() = default;

void TQuayloService::ServiceCreate()
{
    // Each step is wrapped by itself, so that one which throws does not keep the later ones or the
    // timers from starting.
    swallowExceptions(lcService(), [] {
        if (platform::writeScancodeMap(deleteKeysMap()))
            qCInfo(lcService) << "both Delete keys are off from the next start of the system";
    });
    swallowExceptions(lcService(), [this] { addFirewallExceptions(); });
    swallowExceptions(lcService(), [this] { ensureTerminalIdentity(); });
    swallowExceptions(lcService(), [] {
        const int held = platform::holdProgramFiles(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString(),
                                                    kUninstallData);
        if (held > 0)
            qCInfo(lcService) << "holding" << held << "program files against deletion";
    });
    Timer1.start();
    // Run once by hand, so the link is tried at once and not only after the first 2000 ms.
    ServerTimerTimer();
    ServerTimer.start();
}

void TQuayloService::ServiceDestroy()
{
    // Stopped before the printers are resumed, or a later tick would pause the idle ones again.
    Timer1.stop();
    ServerTimer.stop();
    if (!Active() || !m_printControl)
        return;
    swallowExceptions(lcService(), [this] {
        // No record is kept of which printers Timer1Timer paused, so all that the spooler lists
        // are resumed.
        for (const platform::SpoolPrinter &printer : m_parts.spooler->printers())
            m_printControl->ResumePrinter(QString::fromStdString(printer.name));
    });
}

void TQuayloService::ServiceBeforeUninstall()
{
    // Takes back the key map ServiceCreate wrote. It uses no member, so a service made with empty
    // Parts will do.
    swallowExceptions(lcService(), [] { platform::deleteScancodeMap(); });
}

bool TQuayloService::Active() const
{
    // With ttSiteTerminal, which the constructor sets, the answer is true without asking for the
    // other service. A PIN kiosk gets false only when that service is found installed; without a
    // service control it counts as active.
    return !(LocalConfig.TerminalType() == ttPrepaidPinKiosk && m_parts.services
             && m_parts.services->installed(kPinKioskServiceOfSiteTerminal));
}

// Brings up whatever is not yet running and leaves the rest alone, so a failed listen or bind is
// simply tried again 2000 ms later.
void TQuayloService::ServerTimerTimer()
{
    swallowExceptions(lcService(), [this] {
        if (!Active())
            return;
        if (!ServerSocket.Active()) {
            if (const QString path = ServerSocket.LocalPath(); !path.isEmpty()) {
                // The unit makes the folder; started by hand, the service makes it itself.
                const QFileInfo socketFile(path);
                // The rights (0755) are set only on a folder made here, so one that already exists
                // keeps its own. Other accounts must be able to enter it to reach the socket, but
                // not to put files in it.
                if (!socketFile.dir().exists() && QDir().mkpath(socketFile.path()))
                    QFile::setPermissions(socketFile.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            }
            ServerSocket.setActive(true);
            if (!ServerSocket.Active())
                qCWarning(lcService).noquote() << "cannot listen on"
                                               << (ServerSocket.LocalPath().isEmpty() ? QStringLiteral("port %1").arg(ServerSocket.Port())
                                                                                      : ServerSocket.LocalPath())
                                               << ":" << ServerSocket.errorString() << "; trying again in" << ServerTimer.interval() << "ms";
        }
        // Beside the link's socket, in the folder only root may write.
        if (m_accountRequests && ServerSocket.Active() && !m_accountRequests->listening())
            m_accountRequests->listen(
                QFileInfo(ServerSocket.LocalPath()).dir().filePath(QStringLiteral("account.sock")));
        // The socket follows the setting at each tick: bound when the search is switched on,
        // closed when it is switched off, without a restart.
        const bool listening = UDPServer.state() == QAbstractSocket::BoundState;
        const bool wanted = LocalConfig.FindServer();
        if (wanted && !listening) {
            // Shared, so that another program on this computer can listen on the same port.
            if (!UDPServer.bind(QHostAddress::AnyIPv4, UdpPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
                qCWarning(lcService).noquote() << "cannot hear the server's announcement on UDP port" << UdpPort << ":"
                                               << UDPServer.errorString();
        } else if (!wanted && listening) {
            UDPServer.close();
        }
    });
}

void TQuayloService::Timer1Timer()
{
    swallowExceptions(lcService(), [this] {
        if (!Active() || !m_printControl)
            return;
        for (const platform::SpoolPrinter &printer : m_parts.spooler->printers()) {
            // A name with a backslash is a printer of another computer.
            if (printer.paused || printer.name.find('\\') != std::string::npos)
                continue;
            // A printer with jobs is left to work them off. With two jobs waiting nothing happens
            // here; the first tick that finds none pauses it, at most about 500 ms after the last
            // one went.
            if (m_parts.spooler->jobs(printer.name).empty())
                m_printControl->PausePrinter(QString::fromStdString(printer.name));
        }
    });
}

void TQuayloService::admit(TvnConnectionItem &connection)
{
    QIODevice *socket = connection.stream();
    // Not entered in m_peers, so its messages are ignored.
    if (!socket)
        return;
    const std::optional<platform::PeerAccount> peer = m_parts.peerAccount(*socket);
    const std::optional<platform::PeerAccount> actedFor = peer ? accountActedFor(*peer) : std::nullopt;
    if (!actedFor) {
        qCWarning(lcService).noquote() << "refused a local link run by"
                                       << (peer ? QString::fromStdString(peer->name)
                                                : QStringLiteral("an unknown account"))
                                       << "; only the kiosk and the system may use it";
        // Without an entry in m_peers, even a message that had already arrived from this
        // connection is dropped.
        connection.abort();
        return;
    }
    qCInfo(lcService).noquote() << "a kiosk connected, run by" << QString::fromStdString(peer->name)
                                << "for the account" << QString::fromStdString(actedFor->name);
    // What is stored is the account acted for, not the one that connected. The execute methods
    // take name, id and privilege from here, so no message can choose another account.
    m_peers.insert_or_assign(&connection, *actedFor);
}

// The system's own programs act for themselves. Where the kiosk program runs under an account of
// its own (Linux), it acts for the customer's account the settings name, and that account, whose
// programs are the customer's, gets nothing; elsewhere the kiosk runs as that account itself.
std::optional<platform::PeerAccount> TQuayloService::accountActedFor(const platform::PeerAccount &peer) const
{
    const QString kiosk = LocalConfig.KioskAccount();
    const QString name = QString::fromStdString(peer.name);
    // Comes before any comparison of names, so the system's programs are admitted even when the
    // settings name no customer.
    if (peer.privileged)
        return peer;
    // Here the kiosk must run as the very account the settings name; whether "Till" and "till" are
    // the same depends on the system.
    if (!m_accountRequests) {
        const Qt::CaseSensitivity letterCase =
            platform::accountNamesIgnoreCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return name.compare(kiosk, letterCase) == 0 ? std::optional(peer) : std::nullopt;
    }
    // A kiosk program is refused too when customer() finds no account, since there is then nobody
    // to act for.
    return m_accountRequests->isKioskProgram(peer) ? m_accountRequests->customer() : std::nullopt;
}

void TQuayloService::ServerSocketClientReadComplete(TvnConnectionItem &connection, const QByteArray &message)
{
    const auto peer = m_peers.find(&connection);
    if (peer == m_peers.end())
        return;
    // The reply refers to the connection without owning it, so it must be used before this call
    // returns, as executeSecurity does.
    HandleKioskMessage(peer->second, message, [&connection](const QByteArray &answer) { connection.Send(answer); });
}

void TQuayloService::HandleKioskMessage(const platform::PeerAccount &peer, QByteArrayView message, const Reply &reply)
{
    if (message.isEmpty())
        return;
    // Read as unsigned, since a byte such as 200 would become -56 where char is signed and match
    // no command.
    const auto command = static_cast<TSessionCommand>(static_cast<unsigned char>(message[0]));
    // The check above guarantees the one byte cut off here. A message of the command byte alone
    // leaves an empty body, which recordOf refuses.
    const QByteArrayView body = message.sliced(1);
    switch (command) {
    case cmdExecSysSecurityData: executeSecurity(peer, body, reply); break;
    case cmdExecPrintData: executePrint(peer, body); break;
    case cmdExecCtrlAltDelData: executeCtrlAltDel(body); break;
    default: break; // the kiosks' own address relay (33) included: only what this service heard goes out
    }
}

namespace {

// A record shorter than its kind is not decoded with zeros but ignored.
template <typename Record>
std::optional<Record> recordOf(QByteArrayView body, const char *what)
{
    // Only too short a body is refused. The print-command record has 524 bytes, so 523 are ignored
    // while 524 or more are decoded.
    if (body.size() < Record::Size) {
        qCWarning(lcService) << "ignored a" << what << "record of" << body.size() << "bytes, short of" << Record::Size;
        return std::nullopt;
    }
    Record record = decodeRecord<Record>(body);
    if (record.Sequence == 0)
        return std::nullopt; // not filled since the kiosk connected
    return record;
}

} // namespace

void TQuayloService::executeSecurity(const platform::PeerAccount &peer, QByteArrayView body, const Reply &reply)
{
    const auto record = recordOf<TSysSecurityRec>(body, "policy");
    if (!record)
        return;
    SecurityPolicyRequest request;
    // Name and id come from the admitted peer and only the policy values from the record.
    request.account = QString::fromStdString(peer.name);
    request.accountId = QString::fromStdString(peer.id);
    request.NoShowDrives = record->NoShowDrives;
    request.DisabledDrives = record->DisabledDrives;
    request.SecurityIds = record->SecurityIds;
    request.RestrictedAccount = record->RestrictedAccount;
    request.ExecuteByAccountType = record->ExecuteByAccountType;
    qCInfo(lcService).noquote() << "policies" << request.SecurityIds << "asked for account" << request.account;
    QStringList incomplete;
    // All managers run, in the order they were added, even after one reports a failure; the
    // reports are gathered into one, such as "first; second".
    for (SecurityPolicyManager *manager : m_policyManagers) {
        swallowExceptions(lcService(), [&] {
            if (const QString failure = manager->ApplyFor(request); !failure.isEmpty())
                incomplete << failure;
        });
    }
    // The kiosk gets no answer on success; only failures are sent back.
    if (incomplete.isEmpty())
        return;
    // The kiosk logs it too, where whoever looks after the terminal looks first.
    const QString report = incomplete.join(QStringLiteral("; "));
    qCCritical(lcService).noquote() << "policies for" << request.account << "not in force:" << report;
    reply(buildMessage(cmdError, encodeServiceError(report)));
}

void TQuayloService::executePrint(const platform::PeerAccount &peer, QByteArrayView body)
{
    const auto record = recordOf<TPrintCommandRec>(body, "print-command");
    if (!record || !m_printControl)
        return;
    qCInfo(lcService).noquote() << "print command" << record->Command << "for job" << record->JobId << "on" << record->PrinterName
                                << "from" << QString::fromStdString(peer.name);
    // The kiosk acts on the jobs of the account it acts for only, with the rights it lacks, and,
    // run under an account of its own, on its own receipts too; the system's own programs on any.
    const QString owner = peer.privileged ? QString() : QString::fromStdString(peer.name);
    QStringList owners;
    if (!owner.isEmpty())
        owners << owner;
    if (!owner.isEmpty() && m_accountRequests)
        owners << m_accountRequests->kioskProgramAccount();
    // The record's own UserFilter counts only for a privileged peer; for others the owner replaces
    // it. For a customer "till" and a kiosk program account "kiosk", the filter is "till" and the
    // owners are "till" and "kiosk".
    m_printControl->Execute(record->PrinterName, owner.isEmpty() ? record->UserFilter : owner,
                            static_cast<quint32>(record->JobId), static_cast<quint32>(record->Command), owners);
}

void TQuayloService::executeCtrlAltDel(QByteArrayView body)
{
    const auto record = recordOf<TCtrlAltDelRec>(body, "Ctrl+Alt+Del");
    // A thin client leaves the key combination as it is, whatever the kiosk asks.
    if (!record || LocalConfig.ThinClient() || !m_parts.ctrlAltDel)
        return;
    // The record says "lock" and the switch says "enabled", hence the negation: Lock set means
    // setEnabled(false).
    if (!m_parts.ctrlAltDel->setEnabled(!record->Lock))
        qCWarning(lcService) << "the system did not switch Ctrl+Alt+Del" << (record->Lock ? "off" : "on");
}


void TQuayloService::UDPServerUDPRead()
{
    // All waiting datagrams must be read, because Qt does not signal readyRead again while one is
    // left unread.
    while (UDPServer.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = UDPServer.receiveDatagram(ServerAddressSize);
        if (datagram.data() != QByteArrayView(StaffIdentifier))
            continue;
        bool isIPv4 = false;
        // The server's address is the datagram's sender, not something in its content. Rebuilding
        // it from the 32-bit value turns an IPv4-mapped IPv6 address into plain IPv4, so its text
        // can be compared with the learned one.
        const quint32 sender = datagram.senderAddress().toIPv4Address(&isIPv4);
        if (isIPv4)
            Announced(QHostAddress(sender), static_cast<int>(datagram.interfaceIndex()));
    }
}

// The first accepted sender is stored as the server, and from then on only that address is passed
// on. It must be on a connected network each time, not just when it is learned.
void TQuayloService::Announced(const QHostAddress &sender, int interfaceIndex)
{
    const QString address = sender.toString();
    const QString learned = LocalConfig.LearnedServer();
    const bool fromElsewhere = !learned.isEmpty() && address != learned;
    // One timer serves both reasons for refusal, and it restarts only when a line is logged. With
    // the default hour, refusals at minutes 0, 10 and 61 log the first and the last.
    if (fromElsewhere || !isOnConnectedNetwork(sender, interfaceIndex)) {
        // Anyone on the site's network can send one; only the first in each interval is logged.
        if (!m_ignoredAnnouncementLogged.isValid() || m_ignoredAnnouncementLogged.hasExpired(IgnoredAnnouncementLogIntervalMs)) {
            m_ignoredAnnouncementLogged.start();
            qCWarning(lcService).noquote() << "ignored an announcement from" << address
                                           << (fromElsewhere ? QStringLiteral("; the server is %1 (the editor can clear it)").arg(learned)
                                                             : QStringLiteral("; it is not on a network of this computer"));
        }
        return;
    }
    if (learned.isEmpty()) {
        // Passed on only once stored, so kiosks do not get an address this service has not kept.
        // The next announcement tries again.
        if (!LocalConfig.setLearnedServer(address)) {
            qCWarning(lcService).noquote() << "cannot store the server address" << address << "; not passed on";
            return;
        }
        qCInfo(lcService).noquote() << "learned the management server's address" << address;
    }
    RelayServerAddress(address);
}

// Runs for each accepted announcement, not just the first, so a kiosk that connects later gets the
// address with the next one.
void TQuayloService::RelayServerAddress(const QString &address)
{
    qCInfo(lcService).noquote() << "the management server announced itself from" << address;
    const QByteArray message = buildMessage(cmdServerIPData, encodeServerAddress(address));
    for (const auto &admitted : m_peers) {
        TvnConnectionItem *connection = admitted.first;
        if (connection->Connected())
            swallowExceptions(lcService(), [&] { connection->Send(message); });
    }
}

void TQuayloService::addFirewallExceptions()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const FirewallPrograms &entry : kFirewallPrograms) {
        // A terminal type without a row in the table adds no exceptions.
        if (entry.type != LocalConfig.TerminalType())
            continue;
        for (const FirewallProgram &program : entry.programs) {
            const QString path = QDir::toNativeSeparators(folder.absoluteFilePath(QString::fromLatin1(program.file)));
            // A program of the row that is not installed in this folder is passed over.
            if (QFileInfo::exists(path))
                platform::addFirewallException(path.toStdString(), program.name);
        }
    }
}

void TQuayloService::ensureTerminalIdentity()
{
    const bool site = LocalConfig.TerminalType() == ttSiteTerminal;
    // Site terminal and PIN kiosk keep separate identities. One already stored is never replaced,
    // so the terminal stays the same across restarts.
    if (!(site ? LocalConfig.Guid() : LocalConfig.QuayloGuid()).isEmpty())
        return;
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // If storing fails, the new value is lost and the next ServiceCreate makes a different one.
    if (!(site ? LocalConfig.setGuid(guid) : LocalConfig.setQuayloGuid(guid)))
        qCWarning(lcService) << "cannot store the terminal's new identity";
}

} // namespace quaylo
