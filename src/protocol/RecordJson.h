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

QString dateText(TDateTime value);
qint64 durationSeconds(TDateTime value);

// Walks a record's fields() into its JSON view.
class JsonFieldWriter
{
public:
    void field(qsizetype, const char *name, Currency value) { put(name, value.toString()); }
    void field(qsizetype, const char *name, bool value) { put(name, value); }
    void field(qsizetype, const char *name, std::int32_t value) { put(name, value); }
    template <Enumeration Enum>
    void field(qsizetype, const char *name, Enum value)
    {
        put(name, enumName(value));
    }
    void date(qsizetype, const char *name, TDateTime value) { put(name, dateText(value)); }
    void duration(qsizetype, const char *name, TDateTime value) { put(name, durationSeconds(value)); }
    void text(qsizetype, int, const char *name, const QString &value) { put(name, value); }
    // Only whether it is set: "password" shows as "passwordSet".
    void secret(qsizetype, int, const char *name, const QString &value)
    {
        object.insert(QLatin1StringView(name) + QLatin1StringView("Set"), !value.isEmpty());
    }
    void raw(qsizetype, qsizetype, const char *name, const QByteArray &value)
    {
        put(name, QString::fromLatin1(value.toHex()));
    }

    QJsonObject object;

private:
    void put(const char *name, const QJsonValue &value) { object.insert(QLatin1StringView(name), value); }
};

template <WireRecord Record>
QJsonObject toJson(const Record &rec)
{
    JsonFieldWriter io;
    fields(io, rec);
    return io.object;
}

// A PIN kiosk's registration name carries its password after a separator: only the name shows.
QJsonObject toJson(const TRegistrationRec &rec);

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

// One compact JSON object followed by a line feed.
QByteArray line(const QJsonObject &object);

// A message from a terminal to the server, decoded: {"command": "cmdRegistration", ...fields}.
QJsonObject describeTerminalMessage(QByteArrayView message);

} // namespace quaylo::json
