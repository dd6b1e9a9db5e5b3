#pragma once

#include "platform/PollingJobWatch.h"
#include "platform/Spooler.h"
#include "protocol/AccountRequestClient.h"

#include <atomic>

namespace quaylo {

// The spooler as a kiosk that runs under an account of its own sees it: through the service,
// which shows it the printers and the jobs of the customer's account and its own, and acts on
// those with the rights the kiosk lacks. The watch looks once a second, as the system's own does.
class ServiceSpooler : public platform::Spooler
{
public:
    explicit ServiceSpooler(AccountRequestClient client);

    std::vector<platform::SpoolPrinter> printers() override;
    std::vector<platform::SpoolJob> jobs(const std::string &printer) override;
    bool holdJob(const std::string &printer, std::uint32_t job) override
    {
        return jobCommand(QStringLiteral("hold"), printer, job);
    }
    bool releaseJob(const std::string &printer, std::uint32_t job) override
    {
        return jobCommand(QStringLiteral("release"), printer, job);
    }
    bool cancelJob(const std::string &printer, std::uint32_t job) override
    {
        return jobCommand(QStringLiteral("cancel"), printer, job);
    }
    bool restartJob(const std::string &printer, std::uint32_t job) override
    {
        return jobCommand(QStringLiteral("restart"), printer, job);
    }
    bool pausePrinter(const std::string &printer) override
    {
        return printerCommand(QStringLiteral("pause-printer"), printer);
    }
    bool resumePrinter(const std::string &printer) override
    {
        return printerCommand(QStringLiteral("resume-printer"), printer);
    }

    void startWatch(std::function<void()> wake) override { m_watch.start(std::move(wake)); }
    void setWatching(bool watching) override { m_watch.setWatching(watching); }
    std::vector<platform::JobNotice> takeNotices(bool &overflowed) override { return m_watch.take(overflowed); }

private:
    bool jobCommand(QStringView command, const std::string &printer, std::uint32_t job);
    bool printerCommand(QStringView command, const std::string &printer);
    std::optional<platform::PollingJobWatch::Look> look() const;

    AccountRequestClient m_client;
    mutable std::atomic<bool> m_answering{true}; // whether the last look was answered: outages are logged once
    platform::PollingJobWatch m_watch;
};

} // namespace quaylo
