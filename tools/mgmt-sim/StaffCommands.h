#pragma once

#include "ManagementServer.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quaylo::sim {

// Splits a line into words; double quotes group words and are removed.
QStringList tokenize(const QString &line);

// Carries out one staff command line on the server, e.g. "@2 session stCode" or
// "products prodId=1 prodName=Cola price=1.50 | prodId=2 prodName=Tea price=1". The answer says what was sent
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
