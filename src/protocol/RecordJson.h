#pragma once

#include "protocol/ExchangeRecords.h"
#include "protocol/LocalLinkRecords.h"
#include "protocol/SessionCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quaylo::json {

// JSON views of the exchange records for tools and logs. Amounts are decimal texts ("2.50"),
// dates local ISO texts, durations whole seconds. Passwords are never written: a record that
// holds one shows only whether it is set.

QJsonObject toJson(const TSessionCostRec &rec);
QJsonObject toJson(const TSessionInfoRec &rec);
QJsonObject toJson(const TUserRec &rec);
QJsonObject toJson(const TLoginRec &rec);
QJsonObject toJson(const TMessageRec &rec);
QJsonObject toJson(const TRegistrationRec &rec);
QJsonObject toJson(const TCheckUserData &rec);
QJsonObject toJson(const TUserCodeCreditRec &rec);
QJsonObject toJson(const TAcceptCreditRec &rec);
QJsonObject toJson(const TQuayloCode &rec);
QJsonObject toJson(const TSaleRec &rec);
QJsonObject toJson(const TOrderRec &rec);
QJsonObject toJson(const TProductRec &rec);
QJsonObject toJson(const TLogHistoryRec &rec);
QJsonObject toJson(const TClientRec &rec);
QJsonObject toJson(const TAppName &rec);
QJsonObject toJson(const TFlatPricingRec &rec);
QJsonObject toJson(const TCtrlAltDelRec &rec);
QJsonObject toJson(const TSysSecurityRec &rec);
QJsonObject toJson(const TPrintCommandRec &rec);

// A local-link message, decoded: {"command": "cmdExecCtrlAltDelData", ...fields}.
QJsonObject describeLocalLinkMessage(TSessionCommand command, QByteArrayView body);

template <typename Record>
QJsonArray toJson(const QList<Record> &list)
{
    QJsonArray array;
    for (const Record &element : list)
        array.append(toJson(element));
    return array;
}

QString dateText(TDateTime value);
qint64 durationSeconds(TDateTime value);

// One compact JSON object followed by a line feed.
QByteArray line(const QJsonObject &object);

// A message from a terminal to the server, decoded: {"command": "cmdRegistration", ...fields}.
QJsonObject describeTerminalMessage(QByteArrayView message);

} // namespace quaylo::json
