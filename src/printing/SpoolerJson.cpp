#include "printing/SpoolerJson.h"

namespace quaylo {

namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

std::string text(const QJsonObject &object, QStringView key)
{
    return object.value(key).toString().toStdString();
}

// Ids, counts and sizes travel as JSON numbers, exact up to 2^53.
template <typename Number>
Number number(const QJsonObject &object, QStringView key, Number otherwise = {})
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? static_cast<Number>(value.toInteger(static_cast<qint64>(otherwise))) : otherwise;
}

template <typename Item, typename Read>
std::vector<Item> listFromJson(const QJsonArray &array, Read read)
{
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(array.size()));
    for (const auto &value : array) {
        if (value.isObject())
            items.push_back(read(value.toObject()));
    }
    return items;
}

} // namespace

QJsonObject toJson(const platform::SpoolPrinter &printer)
{
    return {{QStringLiteral("name"), text(printer.name)},
            {QStringLiteral("port"), text(printer.port)},
            {QStringLiteral("server"), text(printer.server)},
            {QStringLiteral("share"), text(printer.share)},
            {QStringLiteral("paused"), printer.paused}};
}

QJsonObject toJson(const platform::SpoolJob &job)
{
    return {{QStringLiteral("id"), static_cast<qint64>(job.id)},
            {QStringLiteral("printer"), text(job.printer)},
            {QStringLiteral("machine"), text(job.machine)},
            {QStringLiteral("user"), text(job.user)},
            {QStringLiteral("document"), text(job.document)},
            {QStringLiteral("status"), static_cast<qint64>(job.status)},
            {QStringLiteral("pagesPrinted"), job.pagesPrinted},
            {QStringLiteral("totalPages"), job.totalPages},
            {QStringLiteral("bytesPrinted"), static_cast<qint64>(job.bytesPrinted)},
            {QStringLiteral("totalBytes"), static_cast<qint64>(job.totalBytes)},
            {QStringLiteral("copies"), job.copies},
            {QStringLiteral("landscape"), job.landscape}};
}

QJsonArray toJson(const std::vector<platform::SpoolPrinter> &printers)
{
    QJsonArray array;
    for (const platform::SpoolPrinter &printer : printers)
        array.append(toJson(printer));
    return array;
}

QJsonArray toJson(const std::vector<platform::SpoolJob> &jobs)
{
    QJsonArray array;
    for (const platform::SpoolJob &job : jobs)
        array.append(toJson(job));
    return array;
}

std::vector<platform::SpoolPrinter> printersFromJson(const QJsonArray &printers)
{
    return listFromJson<platform::SpoolPrinter>(printers, [](const QJsonObject &object) {
        platform::SpoolPrinter printer;
        printer.name = text(object, QStringLiteral("name"));
        printer.port = text(object, QStringLiteral("port"));
        printer.server = text(object, QStringLiteral("server"));
        printer.share = text(object, QStringLiteral("share"));
        printer.paused = object.value(QStringLiteral("paused")).toBool();
        return printer;
    });
}

std::vector<platform::SpoolJob> jobsFromJson(const QJsonArray &jobs)
{
    return listFromJson<platform::SpoolJob>(jobs, [](const QJsonObject &object) {
        platform::SpoolJob job;
        job.id = number<std::uint32_t>(object, QStringLiteral("id"));
        job.printer = text(object, QStringLiteral("printer"));
        job.machine = text(object, QStringLiteral("machine"));
        job.user = text(object, QStringLiteral("user"));
        job.document = text(object, QStringLiteral("document"));
        job.status = number<std::uint32_t>(object, QStringLiteral("status"));
        job.pagesPrinted = number<int>(object, QStringLiteral("pagesPrinted"));
        job.totalPages = number<int>(object, QStringLiteral("totalPages"));
        job.bytesPrinted = number<std::int64_t>(object, QStringLiteral("bytesPrinted"));
        job.totalBytes = number<std::int64_t>(object, QStringLiteral("totalBytes"));
        job.copies = number<int>(object, QStringLiteral("copies"), 1);
        job.landscape = object.value(QStringLiteral("landscape")).toBool();
        return job;
    });
}

} // namespace quaylo
