#pragma once

#include "platform/Accounts.h"
#include "platform/ProcessList.h"
#include "platform/ServiceSupport.h"
#include "platform/Spooler.h"
#include "settings/TvnLocalConfig.h"

#include <QJsonObject>
#include <QLocalServer>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QLocalSocket;

namespace quaylo {

// What the service does on the customer's account for a kiosk that runs under an account of its
// own, which may not touch that account itself: tell and end its programs, clean its browser
// traces (as that account), show and handle its print jobs. Only the kiosk program's account
// (and the system's own) may ask, one request a connection; the account acted on is always the
// one the settings name (KioskAccount), never one a request names.
class AccountRequests : public QObject
{
public:
    struct Actions
    {
        std::function<std::optional<std::string>(const std::string &name)> accountId = platform::accountId;
        std::function<std::vector<platform::AccountProcess>(const std::string &accountId)> processes =
            platform::processesOfAccount;
        std::function<std::string(std::uint32_t pid, const std::string &accountId)> executable =
            platform::executableOfAccountProcess;
        std::function<bool(std::uint32_t pid, const std::string &accountId)> end = platform::endAccountProcess;
        std::function<std::optional<platform::PeerAccount>(qintptr descriptor)> peer = [](qintptr descriptor) {
            return platform::localSocketPeerAccount(descriptor);
        };
        QString tracesProgram; // the clean-up helper, run as root with the account's name
    };

    // `spooler` may be null (no print work); neither it nor `config` is owned.
    AccountRequests(TvnLocalConfig &config, platform::Spooler *spooler, Actions actions, QObject *owner = nullptr);

    // Listens at `path` (made anew); false, logged, when it cannot.
    bool listen(const QString &path);
    bool listening() const { return m_server.isListening(); }
    QString kioskProgramAccount() const { return m_kioskProgram; }
    void setKioskProgramAccount(QString account) { m_kioskProgram = std::move(account); }
    // Whether `peer` is the kiosk program, run under the account of its own that is not also named
    // the customer's (then the customer could ask); the latter is logged.
    bool isKioskProgram(const platform::PeerAccount &peer) const;
    // The customer's account the settings name, with its id; null, logged, when there is none.
    std::optional<platform::PeerAccount> customer() const;

    // Longest a client may take to send its request.
    int RequestTimeoutMs = 5000;
    // The helper's run is ended this long after the browser wait it was given.
    int TracesGraceMs = 30000;

private:
    using Respond = std::function<void(const QJsonObject &answer)>;
    struct Asker
    {
        platform::PeerAccount peer;
        QString customer;
        std::string customerId;
    };

    void accept(QLocalSocket *socket);
    void handle(const Asker &asker, const QJsonObject &request, const Respond &respond);
    QJsonObject processes(const Asker &asker) const;
    QJsonObject endProcess(const Asker &asker, const QJsonObject &request) const;
    QJsonObject jobs(const Asker &asker, const std::string &printer) const;
    QJsonObject look(const Asker &asker) const;
    QJsonObject jobCommand(const Asker &asker, const QString &command, const QJsonObject &request) const;
    QJsonObject printerCommand(const QString &command, const QJsonObject &request) const;
    void cleanTraces(const Asker &asker, const QJsonObject &request, const Respond &respond);
    bool mayHandle(const Asker &asker, const platform::SpoolJob &job) const;

    TvnLocalConfig &m_config;
    platform::Spooler *m_spooler;
    Actions m_actions;
    QString m_kioskProgram;
    QLocalServer m_server{this}; // a child: moves with it to another thread
};

} // namespace quaylo
