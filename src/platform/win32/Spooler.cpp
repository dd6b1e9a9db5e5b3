#include "platform/Spooler.h"

#include "platform/PollingJobWatch.h"
#include "platform/win32/Utf16.h"

#include <windows.h>
#include <winspool.h>

#include <cwchar>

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
        printers.push_back({utf8(info[i].pPrinterName), utf8(info[i].pPortName), utf8(info[i].pServerName), utf8(info[i].pShareName)});
    return printers;
}

std::vector<SpoolJob> listJobs(const std::string &printerName)
{
    std::vector<SpoolJob> jobs;
    Printer printer(printerName, PRINTER_ACCESS_USE);
    if (!printer.handle())
        return jobs;
    DWORD needed = 0, count = 0;
    EnumJobsW(printer.handle(), 0, 0xFFFFFFFF, 2, nullptr, 0, &needed, &count);
    if (needed == 0)
        return jobs;
    std::vector<BYTE> buffer(needed);
    if (!EnumJobsW(printer.handle(), 0, 0xFFFFFFFF, 2, buffer.data(), needed, &needed, &count))
        return jobs;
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

std::optional<PollingJobWatch::Look> lookAtJobs()
{
    PollingJobWatch::Look look;
    look.printers = listPrinters();
    if (look.printers.empty())
        return std::nullopt;
    for (const SpoolPrinter &printer : look.printers) {
        for (SpoolJob &job : listJobs(printer.name))
            look.jobs.push_back(std::move(job));
    }
    return look;
}

// The spooler's job notifications need a thread per printer and are missing under Wine; a look
// a second at every printer's jobs tells the same and works wherever EnumJobs does.
class Win32Spooler : public Spooler
{
public:
    std::vector<SpoolPrinter> printers() override { return listPrinters(); }
    std::vector<SpoolJob> jobs(const std::string &printer) override { return listJobs(printer); }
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
    PollingJobWatch m_watch{lookAtJobs, kPollInterval, kQueueCapacity};
};

} // namespace

std::unique_ptr<Spooler> openSpooler(std::string &)
{
    return std::make_unique<Win32Spooler>();
}

} // namespace quaylo::platform
