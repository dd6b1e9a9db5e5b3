#pragma once

#include "protocol/ExchangeRecords.h"
#include "protocol/SessionCommand.h"
#include "protocol/TvnServerSocket.h"

#include <QJsonObject>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace quaylo::sim {

// A stand-in for the site's management server: registers terminals, pings them, serves the
// profile and sells prepaid codes for the coin machine's money. Everything it receives and does
// is reported as one JSON object per line through the output sink.
class ManagementServer : public QObject
{
public:
    struct Options
    {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 7469;
        // A PIN kiosk whose password differs is refused; none set means any password passes.
        std::optional<QString> pinPassword;
        int pingIntervalMs = 60000; // 0: never ping
        QString profileText;
        std::uint32_t profileKey = 0;
        bool answerCodeRequests = true;
    };

    struct Terminal
    {
        int id = 0;
        TvnConnectionItem *connection = nullptr;
        bool registered = false;
        TRegistrationRec registration;
    };

    using Output = std::function<void(const QJsonObject &line)>;

    ManagementServer(Options options, Output output, QObject *parent = nullptr);

    bool listen();
    // The announcement that tells the terminals' services where this server is: one UDP datagram
    // holding the staff identifier, sent from this server's address. Whether it went out.
    bool announce(const QHostAddress &to, quint16 port);
    quint16 port() const { return m_socket.ListeningPort(); }
    QString errorString() const { return m_socket.errorString(); }

    void setProfileText(const QString &text) { m_options.profileText = text; }
    // What the simulator answers a terminal's requests with: its products, the logged-on
    // account's data, and the prepaid codes a session can be topped up with (each once).
    void setCatalogue(const TProductList &products) { m_catalogue = products; }
    void setAccount(const TUserRec &account) { m_account = account; }
    void addCode(const QString &code, Currency credit) { m_codes[code] = credit; }
    // Terminals that match a target: "" for all connected, a number for one id, else a name or GUID.
    std::vector<Terminal *> terminals(const QString &target);
    // Sends one message to the given terminals; returns how many it went to.
    int send(const std::vector<Terminal *> &to, TSessionCommand command, QByteArrayView payload = {});
    void sendProfile(Terminal &terminal);
    void drop(Terminal &terminal);
    QJsonObject describe(const Terminal &terminal) const;

private:
    void handleMessage(Terminal &terminal, const QByteArray &message);
    void handleRegistration(Terminal &terminal, QByteArrayView body);
    void handleCreateCode(Terminal &terminal, QByteArrayView body);
    void handleSavedAccount(Terminal &terminal, QByteArrayView body);
    void handleCodeCredit(Terminal &terminal, QByteArrayView body);
    void pingAll();
    Terminal *terminalOf(const TvnConnectionItem &item);

    Options m_options;
    Output m_output;
    TvnServerSocket m_socket;
    QTimer m_pingTimer;
    std::map<int, Terminal> m_terminals;
    int m_nextId = 1;
    TProductList m_catalogue;
    TUserRec m_account;
    std::map<QString, Currency> m_codes;
};

} // namespace quaylo::sim
