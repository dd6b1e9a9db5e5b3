#pragma once

#include "platform/Spooler.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace quaylo {

// Printers and jobs as the service hands them to a kiosk that runs under an account of its own.
QJsonObject toJson(const platform::SpoolPrinter &printer);
QJsonObject toJson(const platform::SpoolJob &job);
QJsonArray toJson(const std::vector<platform::SpoolPrinter> &printers);
QJsonArray toJson(const std::vector<platform::SpoolJob> &jobs);
// Entries that are not objects are left out; missing fields keep their defaults.
std::vector<platform::SpoolPrinter> printersFromJson(const QJsonArray &printers);
std::vector<platform::SpoolJob> jobsFromJson(const QJsonArray &jobs);

} // namespace quaylo
