#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quaylo {

// The kiosk's questions to the service about the customer's account, when the kiosk runs under an
// account of its own: one request a connection, a line of JSON each way ({"ask": ...}; the answer
// {"error": ...} when the service refused). Both sides bound what they read.
namespace accountrequests {
inline constexpr qsizetype MaxRequest = 4096;
inline constexpr qsizetype MaxAnswer = 8 * 1024 * 1024;
QByteArray encode(const QJsonObject &message);
// Null unless `line` (without its line break) is one JSON object.
std::optional<QJsonObject> decode(QByteArrayView line);
} // namespace accountrequests

class AccountRequestClient
{
public:
    explicit AccountRequestClient(QString socketPath) : m_socketPath(std::move(socketPath)) {}
    // The service's, when this program runs under the kiosk program's account of its own; null
    // where it runs as the customer's account and acts on it itself.
    static std::optional<AccountRequestClient> forThisKiosk();

    const QString &socketPath() const { return m_socketPath; }
    enum Failures { Logged, Quiet };
    // Waits for the answer at most `timeoutMs`; null when there was none or the service refused,
    // logged as a warning unless asked often enough that the caller tells the outages itself.
    // Callable from any thread: each call has its own connection.
    std::optional<QJsonObject> ask(const QJsonObject &request, int timeoutMs = 5000, Failures failures = Logged) const;

private:
    QString m_socketPath;
};

} // namespace quaylo
