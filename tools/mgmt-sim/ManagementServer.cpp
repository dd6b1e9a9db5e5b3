#include "ManagementServer.h"

#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RecordJson.h"

#include <QRandomGenerator>
#include <QUdpSocket>

namespace quaylo::sim {

namespace {

// Letters and digits that cannot be mistaken for one another on a receipt.
constexpr char kCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

QString newCode()
{
    QString code;
    for (int i = 0; i < 10; ++i)
        code += QLatin1Char(kCodeAlphabet[QRandomGenerator::system()->bounded(int(sizeof kCodeAlphabet) - 1)]);
    return code;
}

Currency euros(double value)
{
    return Currency::fromDouble(value);
}

// A small shop until a staff command sets another.
TProductList defaultCatalogue()
{
    return {TProductRec{1, QStringLiteral("Coffee"), QStringLiteral("Drinks"), euros(2.5), euros(0.8), 40, 5, euros(19), true},
            TProductRec{2, QStringLiteral("Crisps"), QStringLiteral("Snacks"), euros(1.8), euros(0.6), 25, 5, euros(7), true},
            TProductRec{3, QStringLiteral("Water"), QStringLiteral("Drinks"), euros(1.5), euros(0.3), 60, 10, euros(19), true}};
}

TUserRec defaultAccount()
{
    TUserRec user;
    user.UserName = QStringLiteral("guest");
    user.FirstName = QStringLiteral("Alex");
    user.LastName = QStringLiteral("Example");
    user.City = QStringLiteral("Springfield");
    user.Mail = QStringLiteral("alex@example.org");
    return user;
}

} // namespace

ManagementServer::ManagementServer(Options options, Output output, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_output(std::move(output)), m_catalogue(defaultCatalogue()),
      m_account(defaultAccount())
{
    m_socket.setListenAddress(m_options.address);
    m_socket.setPort(m_options.port);
    m_socket.Loaded();
    m_socket.OnClientConnect = [this](TvnServerSocket &, TvnConnectionItem &item) {
        Terminal &terminal = m_terminals[m_nextId];
        terminal.id = m_nextId++;
        terminal.connection = &item;
        m_output({{QStringLiteral("terminal"), terminal.id},
                  {QStringLiteral("event"), QStringLiteral("connected")},
                  {QStringLiteral("peer"), item.RemoteAddress()}});
    };
    m_socket.OnClientDisconnect = [this](TvnServerSocket &, TvnConnectionItem &item) {
        if (Terminal *terminal = terminalOf(item)) {
            m_output({{QStringLiteral("terminal"), terminal->id}, {QStringLiteral("event"), QStringLiteral("disconnected")}});
            m_terminals.erase(terminal->id);
        }
    };
    m_socket.OnClientReadComplete = [this](TvnServerSocket &, TvnConnectionItem &item, const QByteArray &payload) {
        if (Terminal *terminal = terminalOf(item))
            handleMessage(*terminal, payload);
    };
    if (m_options.pingIntervalMs > 0) {
        m_pingTimer.setInterval(m_options.pingIntervalMs);
        connect(&m_pingTimer, &QTimer::timeout, this, [this] { pingAll(); });
    }
}

bool ManagementServer::listen()
{
    m_socket.setActive(true);
    if (!m_socket.Active())
        return false;
    if (m_options.pingIntervalMs > 0)
        m_pingTimer.start();
    return true;
}

bool ManagementServer::announce(const QHostAddress &to, quint16 port)
{
    QUdpSocket socket;
    const bool anyAddress = m_options.address == QHostAddress::Any || m_options.address == QHostAddress::AnyIPv4;
    if (!socket.bind(anyAddress ? QHostAddress(QHostAddress::AnyIPv4) : m_options.address, 0))
        return false;
    const QByteArray identifier(StaffIdentifier);
    return socket.writeDatagram(identifier, to, port) == identifier.size();
}

ManagementServer::Terminal *ManagementServer::terminalOf(const TvnConnectionItem &item)
{
    for (auto &[id, terminal] : m_terminals) {
        if (terminal.connection == &item)
            return &terminal;
    }
    return nullptr;
}

std::vector<ManagementServer::Terminal *> ManagementServer::terminals(const QString &target)
{
    std::vector<Terminal *> found;
    bool isNumber = false;
    const int id = target.toInt(&isNumber);
    for (auto &[key, terminal] : m_terminals) {
        const QJsonObject shown = json::toJson(terminal.registration);
        const bool matches = target.isEmpty() || (isNumber && key == id)
            || shown.value(QStringLiteral("name")).toString().compare(target, Qt::CaseInsensitive) == 0
            || terminal.registration.Guid.compare(target, Qt::CaseInsensitive) == 0;
        if (matches)
            found.push_back(&terminal);
    }
    return found;
}

int ManagementServer::send(const std::vector<Terminal *> &to, TSessionCommand command, QByteArrayView payload)
{
    int sent = 0;
    const QByteArray message = buildMessage(command, payload);
    for (Terminal *terminal : to)
        sent += terminal->connection->Send(message) ? 1 : 0;
    return sent;
}

void ManagementServer::sendProfile(Terminal &terminal)
{
    const QByteArray scrambled =
        scrambleText(toWindows1252(m_options.profileText), m_options.profileKey, ScrambleDirection::Encode);
    send({&terminal}, cmdMervaneXML, scrambled);
}

void ManagementServer::drop(Terminal &terminal)
{
    if (QTcpSocket *socket = terminal.connection->connection())
        socket->disconnectFromHost();
}

QJsonObject ManagementServer::describe(const Terminal &terminal) const
{
    QJsonObject o = json::toJson(terminal.registration);
    o.insert(QStringLiteral("terminal"), terminal.id);
    o.insert(QStringLiteral("registered"), terminal.registered);
    o.insert(QStringLiteral("peer"), terminal.connection->RemoteAddress());
    return o;
}

void ManagementServer::handleMessage(Terminal &terminal, const QByteArray &message)
{
    QJsonObject line = json::describeTerminalMessage(message);
    line.insert(QStringLiteral("terminal"), terminal.id);
    m_output(line);
    if (message.isEmpty())
        return;
    const QByteArrayView body = QByteArrayView(message).sliced(1);
    switch (static_cast<TSessionCommand>(message[0])) {
    case cmdRegistration:
        handleRegistration(terminal, body);
        break;
    case cmdMervaneXML:
        if (terminal.registered)
            sendProfile(terminal);
        break;
    case cmdCreateCodeFromCredit:
        handleCreateCode(terminal, body);
        break;
    case cmdProducts:
        if (terminal.registered)
            send({&terminal}, cmdProducts, encodeList(m_catalogue));
        break;
    case cmdUserData:
        if (terminal.registered)
            send({&terminal}, cmdUserData, encodeRecord(m_account));
        break;
    case cmdEditedUserData:
        handleSavedAccount(terminal, body);
        break;
    case cmdCodeCredit:
        handleCodeCredit(terminal, body);
        break;
    default:
        break;
    }
}

void ManagementServer::handleRegistration(Terminal &terminal, QByteArrayView body)
{
    const auto registration = decodePayload<TRegistrationRec>(body);
    if (!registration)
        return;
    terminal.registration = *registration;
    if (registration->TerminalType == ttPrepaidPinKiosk && m_options.pinPassword) {
        const QString separator = QString::fromUtf16(RegistrationPasswordSeparator);
        const qsizetype at = registration->Name.indexOf(separator);
        const QString password = at < 0 ? QString() : registration->Name.mid(at + separator.size());
        if (password != *m_options.pinPassword) {
            terminal.registered = false;
            m_output({{QStringLiteral("terminal"), terminal.id},
                      {QStringLiteral("event"), QStringLiteral("registrationRefused")},
                      {QStringLiteral("reason"), QStringLiteral("password")}});
            send({&terminal}, cmdError, QByteArray(1, static_cast<char>(errIncorrectPassword)));
            return;
        }
    }
    terminal.registered = true;
    send({&terminal}, cmdRegistration);
}

void ManagementServer::handleCreateCode(Terminal &terminal, QByteArrayView body)
{
    const auto amount = decodeAmount(body);
    if (!amount || !terminal.registered || !m_options.answerCodeRequests)
        return;
    if (*amount <= Currency()) {
        send({&terminal}, cmdError, QByteArray(1, static_cast<char>(errNoMinCredit)));
        return;
    }
    const TQuayloCode code{newCode(), *amount};
    m_codes[code.Code] = code.Credit; // it tops up a later session
    send({&terminal}, cmdAcceptCredit, encodeRecord(TAcceptCreditRec{ptMachineCash, *amount}));
    send({&terminal}, cmdQuayloCode, encodeRecord(code));
    QJsonObject line = json::toJson(code);
    line.insert(QStringLiteral("terminal"), terminal.id);
    line.insert(QStringLiteral("event"), QStringLiteral("codeCreated"));
    m_output(line);
}

void ManagementServer::handleSavedAccount(Terminal &terminal, QByteArrayView body)
{
    const auto account = decodePayload<TUserRec>(body);
    if (!account || !terminal.registered)
        return;
    m_account = *account;
    m_account.Password.clear(); // kept for the next request, never sent back
    m_account.ChangePassword = false;
    send({&terminal}, cmdEditedUserData);
}

void ManagementServer::handleCodeCredit(Terminal &terminal, QByteArrayView body)
{
    const auto code = decodeCode(body);
    if (!code || !terminal.registered)
        return;
    const auto found = m_codes.find(*code);
    if (found == m_codes.end()) {
        m_output({{QStringLiteral("terminal"), terminal.id}, {QStringLiteral("event"), QStringLiteral("codeRefused")},
                  {QStringLiteral("code"), *code}});
        send({&terminal}, cmdError, QByteArray(1, static_cast<char>(errIncorrectCode)));
        return;
    }
    const Currency credit = found->second;
    m_codes.erase(found); // a code tops up once
    QJsonObject line = json::toJson(TQuayloCode{*code, credit});
    line.insert(QStringLiteral("terminal"), terminal.id);
    line.insert(QStringLiteral("event"), QStringLiteral("codeAccepted"));
    m_output(line);
    send({&terminal}, cmdAcceptCredit, encodeRecord(TAcceptCreditRec{ptCode, credit}));
}

void ManagementServer::pingAll()
{
    std::vector<Terminal *> all = terminals(QString());
    send(all, cmdPing);
}

} // namespace quaylo::sim
