#pragma once

#include "platform/JobTable.h"
#include "platform/NoticeQueue.h"
#include "platform/Spooler.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace quaylo::platform {

// Watches the jobs of a fixed set of printers by looking at them at an interval on a thread of
// its own and comparing each look with the one before, by job id. A look that gets no answer
// (the spooler is away) changes nothing; the first answer after it tells what happened meanwhile.
class PollingJobWatch
{
public:
    struct Look
    {
        std::vector<SpoolPrinter> printers;
        std::vector<SpoolJob> jobs; // of all printers; SpoolJob::printer names each one's
    };
    // Null when the spooler did not answer.
    using Reader = std::function<std::optional<Look>()>;

    PollingJobWatch(Reader read, std::chrono::milliseconds interval, std::size_t capacity)
        : m_read(std::move(read)), m_interval(interval), m_notices(capacity)
    {
    }
    ~PollingJobWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void start(std::function<void()> wake)
    {
        if (m_thread.joinable())
            return;
        m_wake = std::move(wake);
        m_thread = std::thread([this] { run(); });
    }

    void setWatching(bool watching)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_watching = watching;
        }
        m_changed.notify_all();
    }

    std::vector<JobNotice> take(bool &overflowed) { return m_notices.take(overflowed); }

private:
    void compare(const Look &now)
    {
        if (m_tables.empty()) { // the printers of the first answer are the ones watched
            for (const SpoolPrinter &printer : now.printers)
                m_tables.emplace(printer.name, JobTable(printer));
        }
        std::map<std::string, std::vector<SpoolJob>> jobsByPrinter;
        for (const SpoolJob &job : now.jobs)
            jobsByPrinter[job.printer].push_back(job);
        std::vector<JobNotice> notices;
        for (auto &[name, table] : m_tables)
            table.replaceAll(jobsByPrinter[name], notices); // a printer added later is not watched
        for (JobNotice &notice : notices) {
            if (m_notices.push(std::move(notice)) && m_wake)
                m_wake();
        }
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (m_watching) {
                lock.unlock();
                if (const auto now = m_read())
                    compare(*now);
                lock.lock();
            }
            m_changed.wait_for(lock, m_interval, [this] { return m_stop; });
        }
    }

    Reader m_read;
    std::chrono::milliseconds m_interval;
    NoticeQueue<JobNotice> m_notices;
    std::function<void()> m_wake;
    std::map<std::string, JobTable> m_tables; // job ids need not be unique across printers
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_watching = true;
    bool m_stop = false;
};

} // namespace quaylo::platform
