#pragma once

#include "ManagementServer.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quaylo::sim {

// Splits a line into words; double quotes group words and are removed.
QStringList tokenize(const QString &line);

// "key=value" words as a table; words without '=' are ignored.
using Fields = QHash<QString, QString>;
Fields fieldsOf(const QStringList &words);

// Carries out one staff command line on the server, e.g. "@2 session stCode" or
// "products id=1 name=Cola price=1.50 | id=2 name=Tea price=1". The answer says what was sent
// or what was wrong with the line.
class StaffCommands
{
public:
    explicit StaffCommands(ManagementServer &server) : m_server(server) {}

    QJsonObject execute(const QString &line);
    static QString help();

private:
    ManagementServer &m_server;
};

} // namespace quaylo::sim
