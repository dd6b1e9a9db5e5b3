#include "protocol/RecordJson.h"

#include "protocol/ProtocolConstants.h"

namespace quaylo::json {

namespace {

QJsonValue amount(Currency value)
{
    return value.toString();
}

} // namespace

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString dateText(TDateTime value)
{
    return datetime::toQDateTime(value).toString(Qt::ISODateWithMs);
}

qint64 durationSeconds(TDateTime value)
{
    return datetime::toDuration(value).count() / 1000;
}

QJsonObject toJson(const TRegistrationRec &rec)
{
    const QStringView separator(RegistrationPasswordSeparator);
    const qsizetype at = rec.Name.indexOf(separator);
    QJsonObject o{{QStringLiteral("name"), at < 0 ? rec.Name : rec.Name.left(at)},
                  {QStringLiteral("terminalType"), enumName(rec.TerminalType)},
                  {QStringLiteral("guid"), rec.Guid}};
    if (at >= 0)
        o.insert(QStringLiteral("passwordSet"), rec.Name.size() > at + separator.size());
    return o;
}

QJsonObject describeLocalLinkMessage(TSessionCommand command, QByteArrayView body)
{
    QJsonObject o;
    switch (command) {
    case cmdExecCtrlAltDelData:
        o = toJson(decodeRecord<TCtrlAltDelRec>(body));
        break;
    case cmdExecSysSecurityData:
        o = toJson(decodeRecord<TSysSecurityRec>(body));
        break;
    case cmdExecPrintData:
        o = toJson(decodeRecord<TPrintCommandRec>(body));
        break;
    case cmdServerIPData:
        o.insert(QStringLiteral("address"), decodeServerAddress(body));
        break;
    default:
        break;
    }
    o.insert(QStringLiteral("command"), enumName(command));
    o.insert(QStringLiteral("payloadSize"), body.size());
    return o;
}

QJsonObject describeTerminalMessage(QByteArrayView message)
{
    QJsonObject o;
    if (message.isEmpty()) {
        o.insert(QStringLiteral("command"), QStringLiteral("empty"));
        return o;
    }
    const auto command = static_cast<TSessionCommand>(message[0]);
    const QByteArrayView body = message.sliced(1);
    o.insert(QStringLiteral("command"), enumName(command));
    o.insert(QStringLiteral("payloadSize"), body.size());
    auto merge = [&o](const QJsonObject &fields) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            o.insert(it.key(), it.value());
    };
    auto withRecord = [&](auto tag) {
        using Record = decltype(tag);
        if (const auto rec = decodePayload<Record>(body))
            merge(toJson(*rec));
        else
            o.insert(QStringLiteral("malformed"), true);
    };
    switch (command) {
    case cmdLog:
        if (body.isEmpty()) {
            o.insert(QStringLiteral("malformed"), true);
            break;
        }
        o.insert(QStringLiteral("sessionType"), enumName(static_cast<TSessionType>(body[0])));
        if (body[0] == stUser) {
            if (const auto login = decodePayload<TLoginRec>(body.sliced(1)))
                merge(toJson(*login));
        } else if (body[0] == stCode) {
            if (const auto code = decodeCode(body.sliced(1)))
                o.insert(QStringLiteral("code"), *code);
        } else if (body[0] == stPrepaid) {
            if (const auto value = decodeAmount(body.sliced(1)))
                o.insert(QStringLiteral("amount"), amount(*value));
        }
        break;
    case cmdBreak:
        if (!body.isEmpty())
            o.insert(QStringLiteral("break"), enumName(static_cast<TBreakType>(body[0])));
        break;
    case cmdEditedUserData:
    case cmdCreateUserAccount:
        withRecord(TUserRec{});
        break;
    case cmdMessage:
        withRecord(TMessageRec{});
        break;
    case cmdOrders:
        o.insert(QStringLiteral("orders"), toJson(decodeList<TOrderRec>(body)));
        break;
    case cmdTransaction:
        withRecord(TSaleRec{});
        break;
    case cmdCodeCredit:
        if (const auto code = decodeCode(body))
            o.insert(QStringLiteral("code"), *code);
        break;
    case cmdUserCodeCredit:
        withRecord(TUserCodeCreditRec{});
        break;
    case cmdRegistration:
        withRecord(TRegistrationRec{});
        break;
    case cmdCheckUserData:
        withRecord(TCheckUserData{});
        break;
    case cmdMoneyCredit:
    case cmdCreateCodeFromCredit:
        if (const auto value = decodeAmount(body))
            o.insert(QStringLiteral("amount"), amount(*value));
        else
            o.insert(QStringLiteral("malformed"), true);
        break;
    default:
        break;
    }
    return o;
}

} // namespace quaylo::json
