#include "protocol/RecordJson.h"

#include "protocol/ProtocolConstants.h"

namespace quaylo::json {

namespace {

QJsonValue amount(Currency value)
{
    return value.toString();
}

// A PIN kiosk's registration name carries its password after the separator; only the name part
// is shown.
QJsonObject registrationJson(const TRegistrationRec &rec)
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

QJsonObject toJson(const TSessionCostRec &rec)
{
    return {{QStringLiteral("startTime"), dateText(rec.StartTime)},
            {QStringLiteral("startCredit"), amount(rec.StartCredit)},
            {QStringLiteral("freeOfCharge"), rec.FreeOfCharge},
            {QStringLiteral("timeSeconds"), durationSeconds(rec.Time)},
            {QStringLiteral("cost"), amount(rec.Cost)},
            {QStringLiteral("restCredit"), amount(rec.RestCredit)},
            {QStringLiteral("creditLimited"), rec.CreditLimited},
            {QStringLiteral("availableCredit"), amount(rec.AvailableCredit)}};
}

QJsonObject toJson(const TSessionInfoRec &rec)
{
    return {{QStringLiteral("accountName"), rec.AccountName},
            {QStringLiteral("startTime"), dateText(rec.StartTime)},
            {QStringLiteral("durationSeconds"), durationSeconds(rec.Duration)},
            {QStringLiteral("freeOfCharge"), rec.FreeOfCharge},
            {QStringLiteral("restTimeSeconds"), durationSeconds(rec.RestTime)},
            {QStringLiteral("startCredit"), amount(rec.StartCredit)},
            {QStringLiteral("restCredit"), amount(rec.RestCredit)},
            {QStringLiteral("salesTotal"), amount(rec.SalesTotal)},
            {QStringLiteral("sessionCost"), amount(rec.SessionCost)},
            {QStringLiteral("payTotal"), amount(rec.PayTotal)}};
}

QJsonObject toJson(const TUserRec &rec)
{
    return {{QStringLiteral("userName"), rec.UserName},
            {QStringLiteral("firstName"), rec.FirstName},
            {QStringLiteral("lastName"), rec.LastName},
            {QStringLiteral("birthday"), dateText(rec.Birthday)},
            {QStringLiteral("adress"), rec.Adress},
            {QStringLiteral("zip"), rec.Zip},
            {QStringLiteral("city"), rec.City},
            {QStringLiteral("phone"), rec.Phone},
            {QStringLiteral("mail"), rec.Mail},
            {QStringLiteral("passwordSet"), !rec.Password.isEmpty()},
            {QStringLiteral("changePassword"), rec.ChangePassword}};
}

QJsonObject toJson(const TLoginRec &rec)
{
    return {{QStringLiteral("userName"), rec.UserName}, {QStringLiteral("passwordSet"), !rec.Password.isEmpty()}};
}

QJsonObject toJson(const TMessageRec &rec)
{
    return {{QStringLiteral("recipient"), rec.Recipient}, {QStringLiteral("text"), rec.Text}};
}

QJsonObject toJson(const TRegistrationRec &rec)
{
    return registrationJson(rec);
}

QJsonObject toJson(const TCheckUserData &rec)
{
    return {{QStringLiteral("userName"), rec.UserName},
            {QStringLiteral("passwordSet"), !rec.Password.isEmpty()},
            {QStringLiteral("credit"), amount(rec.Credit)}};
}

QJsonObject toJson(const TUserCodeCreditRec &rec)
{
    return {{QStringLiteral("code"), rec.Code},
            {QStringLiteral("userName"), rec.UserName},
            {QStringLiteral("passwordSet"), !rec.Password.isEmpty()}};
}

QJsonObject toJson(const TAcceptCreditRec &rec)
{
    return {{QStringLiteral("payType"), enumName(rec.PayType)}, {QStringLiteral("amount"), amount(rec.Amount)}};
}

QJsonObject toJson(const TQuayloCode &rec)
{
    return {{QStringLiteral("code"), rec.Code}, {QStringLiteral("credit"), amount(rec.Credit)}};
}

QJsonObject toJson(const TSaleRec &rec)
{
    return {{QStringLiteral("receiptDate"), dateText(rec.ReceiptDate)},
            {QStringLiteral("wareName"), rec.WareName},
            {QStringLiteral("wareType"), enumName(rec.WareType)},
            {QStringLiteral("payType"), enumName(rec.PayType)},
            {QStringLiteral("wareId"), rec.WareID},
            {QStringLiteral("quantity"), rec.Quantity},
            {QStringLiteral("percentVat"), amount(rec.PercentVAT)},
            {QStringLiteral("amount"), amount(rec.Amount)},
            {QStringLiteral("payAmount"), amount(rec.PayAmount)}};
}

QJsonObject toJson(const TOrderRec &rec)
{
    return {{QStringLiteral("prodId"), rec.ProdID},
            {QStringLiteral("quantity"), rec.Quantity},
            {QStringLiteral("unitPrice"), amount(rec.UnitPrice)},
            {QStringLiteral("prodName"), rec.ProdName},
            {QStringLiteral("percentVat"), amount(rec.PercentVAT)}};
}

QJsonObject toJson(const TProductRec &rec)
{
    return {{QStringLiteral("prodId"), rec.ProdID},
            {QStringLiteral("prodName"), rec.ProdName},
            {QStringLiteral("grpName"), rec.GrpName},
            {QStringLiteral("price"), amount(rec.Price)},
            {QStringLiteral("cost"), amount(rec.Cost)},
            {QStringLiteral("quantity"), rec.Quantity},
            {QStringLiteral("warningQuantity"), rec.WarningQuantity},
            {QStringLiteral("percentVat"), amount(rec.PercentVAT)},
            {QStringLiteral("show"), rec.Show}};
}

QJsonObject toJson(const TLogHistoryRec &rec)
{
    return {{QStringLiteral("raw"), QString::fromLatin1(rec.Raw.toHex())}};
}

QJsonObject toJson(const TClientRec &rec)
{
    return {{QStringLiteral("name"), rec.Name}, {QStringLiteral("identity"), rec.Identity}};
}

QJsonObject toJson(const TAppName &rec)
{
    return {{QStringLiteral("name"), rec.Name}};
}

QJsonObject toJson(const TFlatPricingRec &rec)
{
    return {{QStringLiteral("identifier"), rec.Identifier},
            {QStringLiteral("name"), rec.Name},
            {QStringLiteral("price"), amount(rec.Price)},
            {QStringLiteral("durationSeconds"), rec.DurationSeconds}};
}

QJsonObject toJson(const TCtrlAltDelRec &rec)
{
    return {{QStringLiteral("sequence"), rec.Sequence}, {QStringLiteral("lock"), rec.Lock}};
}

QJsonObject toJson(const TSysSecurityRec &rec)
{
    return {{QStringLiteral("sequence"), rec.Sequence},
            {QStringLiteral("noShowDrives"), rec.NoShowDrives},
            {QStringLiteral("disabledDrives"), rec.DisabledDrives},
            {QStringLiteral("userSid"), rec.UserSID},
            {QStringLiteral("securityIds"), rec.SecurityIds},
            {QStringLiteral("restrictedAccount"), rec.RestrictedAccount},
            {QStringLiteral("executeByAccountType"), rec.ExecuteByAccountType}};
}

QJsonObject toJson(const TPrintCommandRec &rec)
{
    return {{QStringLiteral("sequence"), rec.Sequence},
            {QStringLiteral("printerName"), rec.PrinterName},
            {QStringLiteral("userFilter"), rec.UserFilter},
            {QStringLiteral("jobId"), rec.JobId},
            {QStringLiteral("printCommand"), rec.Command}};
}

QJsonObject describeLocalLinkMessage(TSessionCommand command, QByteArrayView body)
{
    QJsonObject o;
    switch (command) {
    case cmdExecCtrlAltDelData:
        o = toJson(TCtrlAltDelRec::decode(body));
        break;
    case cmdExecSysSecurityData:
        o = toJson(TSysSecurityRec::decode(body));
        break;
    case cmdExecPrintData:
        o = toJson(TPrintCommandRec::decode(body));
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
        if (const auto rec = decodeRecord<Record>(body))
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
            if (const auto login = decodeRecord<TLoginRec>(body.sliced(1)))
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
