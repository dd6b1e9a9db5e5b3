#include "platform/Spooler.h"

#include "platform/JobTable.h"
#include "platform/NoticeQueue.h"
#include "platform/win32/Utf16.h"

#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cwchar>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace quaylo::platform {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(1000);
constexpr std::size_t kQueueCapacity = 1024;

std::string utf8(const wchar_t *text)
{
    return text ? win32::toUtf8(text, std::wcslen(text)) : std::string();
}

// A printer handle, closed on scope exit.
class Printer
{
public:
    Printer(const std::string &name, ACCESS_MASK access)
    {
        std::wstring wide = win32::toWide(name);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
        if (!OpenPrinterW(wide.data(), &m_handle, &defaults))
            m_handle = nullptr;
    }
    ~Printer()
    {
        if (m_handle)
            ClosePrinter(m_handle);
    }
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    HANDLE handle() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
};

std::vector<SpoolPrinter> listPrinters()
{
    DWORD needed = 0, count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<SpoolPrinter> printers;
    if (needed == 0 || !EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &count))
        return printers;
    const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        printers.push_back({utf8(info[i].pPrinterName), utf8(info[i].pPortName), utf8(info[i].pServerName), utf8(info[i].pShareName),
                            (info[i].Status & PRINTER_STATUS_PAUSED) != 0});
    return printers;
}

// Null when the printer could not be read.
std::optional<std::vector<SpoolJob>> listJobs(const std::string &printerName)
{
    Printer printer(printerName, PRINTER_ACCESS_USE);
    if (!printer.handle())
        return std::nullopt;
    std::vector<SpoolJob> jobs;
    DWORD needed = 0, count = 0;
    if (EnumJobsW(printer.handle(), 0, 0xFFFFFFFF, 2, nullptr, 0, &needed, &count))
        return jobs; // no jobs
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::nullopt;
    std::vector<BYTE> buffer(needed);
    if (!EnumJobsW(printer.handle(), 0, 0xFFFFFFFF, 2, buffer.data(), needed, &needed, &count))
        return std::nullopt;
    const auto *info = reinterpret_cast<const JOB_INFO_2W *>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        SpoolJob job;
        job.id = info[i].JobId;
        job.printer = printerName;
        job.machine = utf8(info[i].pMachineName);
        job.user = utf8(info[i].pUserName);
        job.document = utf8(info[i].pDocument);
        job.status = info[i].Status;
        job.pagesPrinted = static_cast<int>(info[i].PagesPrinted);
        job.totalPages = static_cast<int>(info[i].TotalPages);
        job.totalBytes = info[i].Size;
        if (const DEVMODEW *mode = info[i].pDevMode) {
            job.copies = mode->dmCopies;
            job.landscape = mode->dmOrientation == DMORIENT_LANDSCAPE; // anything else: not landscape
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

bool controlJob(const std::string &printerName, std::uint32_t job, DWORD command)
{
    Printer printer(printerName, PRINTER_ACCESS_USE);
    return printer.handle() && SetJobW(printer.handle(), job, 0, nullptr, command);
}

bool controlPrinter(const std::string &printerName, DWORD command)
{
    Printer printer(printerName, PRINTER_ALL_ACCESS);
    return printer.handle() && SetPrinterW(printer.handle(), 0, nullptr, command);
}

unsigned changesOf(DWORD flags)
{
    unsigned changes = 0;
    if (flags & PRINTER_CHANGE_ADD_JOB)
        changes |= jobchanges::Added;
    if (flags & PRINTER_CHANGE_SET_JOB)
        changes |= jobchanges::Set;
    if (flags & PRINTER_CHANGE_DELETE_JOB)
        changes |= jobchanges::Deleted;
    if (flags & PRINTER_CHANGE_WRITE_JOB)
        changes |= jobchanges::Written;
    return changes;
}

// The job fields of a notification, each entry checked against the size it claims.
std::vector<JobFieldValue> valuesOf(const PRINTER_NOTIFY_INFO &info)
{
    using Field = JobFieldValue::Field;
    std::vector<JobFieldValue> values;
    for (DWORD i = 0; i < info.Count; ++i) {
        const PRINTER_NOTIFY_INFO_DATA &data = info.aData[i];
        if (data.Type != JOB_NOTIFY_TYPE)
            continue;
        const auto text = [&](Field field) {
            const auto *chars = static_cast<const wchar_t *>(data.NotifyData.Data.pBuf);
            const std::size_t length = chars ? wcsnlen(chars, data.NotifyData.Data.cbBuf / sizeof(wchar_t)) : 0;
            values.push_back({data.Id, field, win32::toUtf8(chars ? chars : L"", length), 0});
        };
        const auto number = [&](Field field, std::int64_t value) { values.push_back({data.Id, field, {}, value}); };
        switch (data.Field) {
        case JOB_NOTIFY_FIELD_MACHINE_NAME: text(Field::Machine); break;
        case JOB_NOTIFY_FIELD_USER_NAME: text(Field::User); break;
        case JOB_NOTIFY_FIELD_DOCUMENT: text(Field::Document); break;
        case JOB_NOTIFY_FIELD_TOTAL_PAGES: number(Field::TotalPages, data.NotifyData.adwData[0]); break;
        case JOB_NOTIFY_FIELD_TOTAL_BYTES: number(Field::TotalBytes, data.NotifyData.adwData[0]); break;
        case JOB_NOTIFY_FIELD_BYTES_PRINTED: number(Field::BytesPrinted, data.NotifyData.adwData[0]); break;
        case JOB_NOTIFY_FIELD_PAGES_PRINTED: number(Field::PagesPrinted, data.NotifyData.adwData[0]); break;
        case JOB_NOTIFY_FIELD_STATUS: number(Field::Status, data.NotifyData.adwData[0]); break;
        case JOB_NOTIFY_FIELD_DEVMODE: {
            const auto *mode = static_cast<const DEVMODEW *>(data.NotifyData.Data.pBuf);
            if (!mode || data.NotifyData.Data.cbBuf < offsetof(DEVMODEW, dmCopies) + sizeof mode->dmCopies)
                break;
            number(Field::Copies, mode->dmCopies);
            number(Field::Orientation, mode->dmOrientation);
            break;
        }
        default: break;
        }
    }
    return values;
}

// The spooler's own notification data owns its memory: freed on scope exit.
struct NotifyInfo
{
    PRINTER_NOTIFY_INFO *info = nullptr;
    ~NotifyInfo()
    {
        if (info)
            FreePrinterNotifyInfo(info);
    }
};

// Watches every printer there is when it starts, a thread each: each waits for the spooler's job
// notifications of its printer, or, where the spooler offers none (Wine), looks at its jobs once
// a second. Only the notices cross to the caller's thread, through the bounded queue.
class NotifyingJobWatch
{
public:
    NotifyingJobWatch() : m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_notices(kQueueCapacity) {}
    ~NotifyingJobWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        SetEvent(m_stopEvent);
        m_resumed.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
        CloseHandle(m_stopEvent);
    }
    NotifyingJobWatch(const NotifyingJobWatch &) = delete;
    NotifyingJobWatch &operator=(const NotifyingJobWatch &) = delete;

    void start(std::function<void()> wake)
    {
        if (m_started)
            return;
        m_started = true;
        m_wake = std::move(wake);
        for (const SpoolPrinter &printer : listPrinters())
            m_threads.emplace_back([this, printer] { watch(printer); });
    }

    void setWatching(bool watching)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_watching = watching;
        }
        m_resumed.notify_all();
    }

    std::vector<JobNotice> take(bool &overflowed) { return m_notices.take(overflowed); }

private:
    // Waits while the watch is paused; false once it is to stop.
    bool mayGoOn()
    {
        std::unique_lock lock(m_mutex);
        m_resumed.wait(lock, [this] { return m_watching || m_stop; });
        return !m_stop;
    }

    void deliver(std::vector<JobNotice> &notices)
    {
        for (JobNotice &notice : notices) {
            if (m_notices.push(std::move(notice)) && m_wake)
                m_wake();
        }
        notices.clear();
    }

    void lookAgain(JobTable &table, std::vector<JobNotice> &notices)
    {
        if (const auto jobs = listJobs(table.printer().name))
            table.replaceAll(*jobs, notices); // a printer that cannot be read changes nothing
    }

    void watch(const SpoolPrinter &printer)
    {
        Printer handle(printer.name, READ_CONTROL | PRINTER_ACCESS_USE);
        if (!handle.handle())
            return; // the others are watched
        WORD fields[] = {JOB_NOTIFY_FIELD_MACHINE_NAME,  JOB_NOTIFY_FIELD_USER_NAME,     JOB_NOTIFY_FIELD_DOCUMENT,
                         JOB_NOTIFY_FIELD_TOTAL_PAGES,   JOB_NOTIFY_FIELD_TOTAL_BYTES,   JOB_NOTIFY_FIELD_BYTES_PRINTED,
                         JOB_NOTIFY_FIELD_PAGES_PRINTED, JOB_NOTIFY_FIELD_STATUS,        JOB_NOTIFY_FIELD_DEVMODE};
        PRINTER_NOTIFY_OPTIONS_TYPE type{JOB_NOTIFY_TYPE, 0, 0, 0, static_cast<DWORD>(std::size(fields)), fields};
        PRINTER_NOTIFY_OPTIONS options{2, PRINTER_NOTIFY_OPTIONS_REFRESH, 1, &type};
        const HANDLE change = FindFirstPrinterChangeNotification(handle.handle(), PRINTER_CHANGE_JOB, 0, &options);

        JobTable table(printer);
        std::vector<JobNotice> notices;
        lookAgain(table, notices); // the jobs already there
        deliver(notices);
        if (change == INVALID_HANDLE_VALUE) {
            while (WaitForSingleObject(m_stopEvent, static_cast<DWORD>(kPollInterval.count())) == WAIT_TIMEOUT && mayGoOn()) {
                lookAgain(table, notices);
                deliver(notices);
            }
            return;
        }
        const HANDLE waitFor[] = {m_stopEvent, change};
        while (WaitForMultipleObjects(2, waitFor, FALSE, INFINITE) == WAIT_OBJECT_0 + 1 && mayGoOn()) {
            readNotification(change, table, notices);
            deliver(notices);
        }
        FindClosePrinterChangeNotification(change);
    }

    void readNotification(HANDLE change, JobTable &table, std::vector<JobNotice> &notices)
    {
        DWORD flags = 0;
        NotifyInfo received;
        if (!FindNextPrinterChangeNotification(change, &flags, nullptr, reinterpret_cast<void **>(&received.info)))
            return;
        if (received.info && !(received.info->Flags & PRINTER_NOTIFY_INFO_DISCARDED)) {
            table.apply(changesOf(flags), valuesOf(*received.info), notices);
            return;
        }
        // Changes were lost: the spooler sends no more until asked for everything anew.
        PRINTER_NOTIFY_OPTIONS refresh{2, PRINTER_NOTIFY_OPTIONS_REFRESH, 0, nullptr};
        NotifyInfo everything;
        DWORD ignored = 0;
        if (FindNextPrinterChangeNotification(change, &ignored, &refresh, reinterpret_cast<void **>(&everything.info)) && everything.info)
            table.replaceAll(table.jobsOf(valuesOf(*everything.info)), notices);
        else
            lookAgain(table, notices);
    }

    HANDLE m_stopEvent;
    NoticeQueue<JobNotice> m_notices;
    std::function<void()> m_wake;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_resumed;
    bool m_watching = true;
    bool m_stop = false;
    bool m_started = false;
};

class Win32Spooler : public Spooler
{
public:
    std::vector<SpoolPrinter> printers() override { return listPrinters(); }
    std::vector<SpoolJob> jobs(const std::string &printer) override { return listJobs(printer).value_or(std::vector<SpoolJob>{}); }
    bool holdJob(const std::string &printer, std::uint32_t job) override { return controlJob(printer, job, JOB_CONTROL_PAUSE); }
    bool releaseJob(const std::string &printer, std::uint32_t job) override { return controlJob(printer, job, JOB_CONTROL_RESUME); }
    bool cancelJob(const std::string &printer, std::uint32_t job) override { return controlJob(printer, job, JOB_CONTROL_DELETE); }
    bool restartJob(const std::string &printer, std::uint32_t job) override { return controlJob(printer, job, JOB_CONTROL_RESTART); }
    bool pausePrinter(const std::string &printer) override { return controlPrinter(printer, PRINTER_CONTROL_PAUSE); }
    bool resumePrinter(const std::string &printer) override { return controlPrinter(printer, PRINTER_CONTROL_RESUME); }
    void startWatch(std::function<void()> wake) override { m_watch.start(std::move(wake)); }
    void setWatching(bool watching) override { m_watch.setWatching(watching); }
    std::vector<JobNotice> takeNotices(bool &overflowed) override { return m_watch.take(overflowed); }

private:
    NotifyingJobWatch m_watch;
};

} // namespace

std::unique_ptr<Spooler> openSpooler(std::string &)
{
    return std::make_unique<Win32Spooler>();
}

} // namespace quaylo::platform
