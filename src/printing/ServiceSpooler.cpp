#include "printing/ServiceSpooler.h"

#include "printing/PrintingLog.h"
#include "printing/SpoolerJson.h"

#include <QJsonArray>

#include <chrono>

namespace quaylo {

namespace {
constexpr auto kLookInterval = std::chrono::milliseconds(1000);
constexpr std::size_t kNoticeCapacity = 1024;
} // namespace

ServiceSpooler::ServiceSpooler(AccountRequestClient client)
    : m_client(std::move(client)),
      m_watch([this] { return look(); }, kLookInterval, kNoticeCapacity)
{}

std::vector<platform::SpoolPrinter> ServiceSpooler::printers()
{
    const auto answer = m_client.ask({{QStringLiteral("ask"), QStringLiteral("printers")}});
    return answer ? printersFromJson(answer->value(QStringLiteral("printers")).toArray())
                  : std::vector<platform::SpoolPrinter>{};
}

std::vector<platform::SpoolJob> ServiceSpooler::jobs(const std::string &printer)
{
    const auto answer = m_client.ask({{QStringLiteral("ask"), QStringLiteral("jobs")},
                                      {QStringLiteral("printer"), QString::fromStdString(printer)}});
    return answer ? jobsFromJson(answer->value(QStringLiteral("jobs")).toArray()) : std::vector<platform::SpoolJob>{};
}

bool ServiceSpooler::jobCommand(QStringView command, const std::string &printer, std::uint32_t job)
{
    const auto answer = m_client.ask({{QStringLiteral("ask"), command.toString()},
                                      {QStringLiteral("printer"), QString::fromStdString(printer)},
                                      {QStringLiteral("job"), static_cast<qint64>(job)}});
    return answer && answer->value(QStringLiteral("done")).toBool();
}

bool ServiceSpooler::printerCommand(QStringView command, const std::string &printer)
{
    const auto answer = m_client.ask(
        {{QStringLiteral("ask"), command.toString()}, {QStringLiteral("printer"), QString::fromStdString(printer)}});
    return answer && answer->value(QStringLiteral("done")).toBool();
}

std::optional<platform::PollingJobWatch::Look> ServiceSpooler::look() const
{
    const auto answer =
        m_client.ask({{QStringLiteral("ask"), QStringLiteral("look")}}, 5000, AccountRequestClient::Quiet);
    if (m_answering.exchange(answer.has_value()) != answer.has_value()) {
        if (answer)
            qCInfo(lcPrinting) << "the service shows the print jobs again";
        else
            qCWarning(lcPrinting) << "the service does not show the print jobs; looking again every second";
    }
    if (!answer)
        return std::nullopt;
    platform::PollingJobWatch::Look look;
    look.printers = printersFromJson(answer->value(QStringLiteral("printers")).toArray());
    look.jobs = jobsFromJson(answer->value(QStringLiteral("jobs")).toArray());
    return look;
}

} // namespace quaylo
