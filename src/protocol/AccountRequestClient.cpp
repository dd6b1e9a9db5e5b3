#include "protocol/AccountRequestClient.h"

#include "platform/LocalLinkEndpoint.h"
#include "platform/SystemIdentity.h"
#include "protocol/ProtocolLog.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocalSocket>

namespace quaylo {

QByteArray accountrequests::encode(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> accountrequests::decode(QByteArrayView line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<AccountRequestClient> AccountRequestClient::forThisKiosk()
{
    const platform::LocalLinkEndpoint endpoint = platform::localLinkEndpoint();
    const std::string account = platform::kioskProgramAccount();
    if (endpoint.accountSocketPath.empty() || account.empty() || platform::userName() != account)
        return std::nullopt;
    return AccountRequestClient(QString::fromStdString(endpoint.accountSocketPath));
}

std::optional<QJsonObject> AccountRequestClient::ask(const QJsonObject &request, int timeoutMs, Failures failures) const
{
    const QString what = request.value(QStringLiteral("ask")).toString();
    const QLoggingCategory &category = lcProtocol();
    const auto failed = [&](const QString &why) {
        if (failures == Quiet)
            qCDebug(category).noquote() << "the service, asked" << what << ":" << why;
        else
            qCWarning(category).noquote() << "the service, asked" << what << ":" << why;
        return std::nullopt;
    };
    QLocalSocket socket;
    const QDeadlineTimer deadline(timeoutMs);
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return failed(QStringLiteral("cannot be reached (%1)").arg(socket.errorString()));
    socket.write(accountrequests::encode(request));
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (answer.size() > accountrequests::MaxAnswer)
            return failed(QStringLiteral("an answer longer than %1 bytes, ignored").arg(accountrequests::MaxAnswer));
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return failed(QStringLiteral("no answer (%1)").arg(socket.errorString()));
        answer += socket.readAll();
    }
    answer.chop(1);
    std::optional<QJsonObject> decoded = accountrequests::decode(answer);
    if (!decoded)
        return failed(QStringLiteral("an answer that is not readable"));
    if (const QString refusal = decoded->value(QStringLiteral("error")).toString(); !refusal.isEmpty())
        return failed(QStringLiteral("refused: %1").arg(refusal));
    return decoded;
}

} // namespace quaylo
