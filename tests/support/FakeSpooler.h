#pragma once

// A spooler whose printers, jobs and notices a test sets, for the print control's components.
#include "platform/Spooler.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quaylo::test {

// A spooler whose printers, jobs and notices the test sets; records what was asked of it.
class FakeSpooler : public platform::Spooler
{
public:
    std::vector<platform::SpoolPrinter> printers() override { return printerList; }
    std::vector<platform::SpoolJob> jobs(const std::string &printer) override
    {
        std::vector<platform::SpoolJob> of;
        for (const platform::SpoolJob &job : jobList) {
            if (job.printer == printer)
                of.push_back(job);
        }
        return of;
    }
    bool holdJob(const std::string &printer, std::uint32_t job) override { return record("hold", printer, job); }
    bool releaseJob(const std::string &printer, std::uint32_t job) override { return record("release", printer, job); }
    bool cancelJob(const std::string &printer, std::uint32_t job) override { return record("cancel", printer, job); }
    bool restartJob(const std::string &printer, std::uint32_t job) override { return record("restart", printer, job); }
    bool pausePrinter(const std::string &printer) override
    {
        return record("pause-printer", printer, 0) && !refusePause;
    }
    bool resumePrinter(const std::string &printer) override { return record("resume-printer", printer, 0); }
    void startWatch(std::function<void()> wake) override { m_wake = std::move(wake); }
    void setWatching(bool on) override { watching = on; }
    std::vector<platform::JobNotice> takeNotices(bool &overflowed) override
    {
        overflowed = false;
        return std::exchange(pending, {});
    }

    bool record(const char *what, const std::string &printer, std::uint32_t job)
    {
        done.push_back(std::string(what) + " " + printer + " " + std::to_string(job));
        return true;
    }

    std::vector<platform::SpoolPrinter> printerList{{"Laser", "socket://10.0.0.9", "", ""}, {"Laser1", "usb://x", "", ""},
                                          {"ToFile", "FILE:", "", ""}};
    std::vector<platform::SpoolJob> jobList;
    std::vector<platform::JobNotice> pending;
    std::vector<std::string> done;
    bool watching = false;
    bool refusePause = false;

private:
    std::function<void()> m_wake;
};

} // namespace quaylo::test
