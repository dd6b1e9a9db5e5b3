#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// A job's status bits, as the Windows spooler reports them; other spoolers map onto them.
namespace jobstatus {
inline constexpr std::uint32_t Paused = 0x1;
inline constexpr std::uint32_t Error = 0x2;
inline constexpr std::uint32_t Deleting = 0x4;
inline constexpr std::uint32_t Spooling = 0x8;
inline constexpr std::uint32_t Printing = 0x10;
inline constexpr std::uint32_t Offline = 0x20;
inline constexpr std::uint32_t PaperOut = 0x40;
inline constexpr std::uint32_t Printed = 0x80;
inline constexpr std::uint32_t Deleted = 0x100; // gone from the queue
} // namespace jobstatus

struct SpoolPrinter
{
    std::string name;
    std::string port;
    std::string server;
    std::string share;
    bool paused = false; // when it was listed
    friend bool operator==(const SpoolPrinter &, const SpoolPrinter &) = default;
};

struct SpoolJob
{
    std::uint32_t id = 0;
    std::string printer;
    std::string machine; // the computer it was submitted from, as the spooler names it
    std::string user;
    std::string document;
    std::uint32_t status = 0; // jobstatus bits
    int pagesPrinted = 0;
    int totalPages = 0;
    std::int64_t bytesPrinted = 0;
    std::int64_t totalBytes = 0;
    int copies = 1;
    bool landscape = false;
    friend bool operator==(const SpoolJob &, const SpoolJob &) = default;
};

// What happened to a job since the watch last looked.
enum class JobChange { Added, Changed, Written, Gone };

struct JobNotice
{
    JobChange change = JobChange::Changed;
    SpoolPrinter printer;
    SpoolJob job; // the job as it is now (as it was last seen, for Gone)
};

// The print spooler: its printers and their jobs, what may be done to them, and a watch of every
// printer there was when the watch started.
class Spooler
{
public:
    virtual ~Spooler() = default;

    virtual std::vector<SpoolPrinter> printers() = 0;
    virtual std::vector<SpoolJob> jobs(const std::string &printer) = 0;

    // Each says whether the spooler did it.
    virtual bool holdJob(const std::string &printer, std::uint32_t job) = 0;
    virtual bool releaseJob(const std::string &printer, std::uint32_t job) = 0;
    virtual bool cancelJob(const std::string &printer, std::uint32_t job) = 0;
    virtual bool restartJob(const std::string &printer, std::uint32_t job) = 0;
    virtual bool pausePrinter(const std::string &printer) = 0;
    virtual bool resumePrinter(const std::string &printer) = 0;

    // Starts the watch on a thread of its own. `wake` is called on that thread whenever notices
    // wait; the caller then takes them on its own thread with takeNotices().
    virtual void startWatch(std::function<void()> wake) = 0;
    // Stops or resumes the watch between two looks; it never stops in the middle of one.
    virtual void setWatching(bool watching) = 0;
    // Everything noticed since the last call, oldest first. When more changes came than the
    // queue holds, the oldest are dropped and `overflowed` is set: the caller reads the jobs anew.
    virtual std::vector<JobNotice> takeNotices(bool &overflowed) = 0;
};

// The system's spooler (CUPS: the server CUPS_SERVER names, else the local one). Null, with the
// reason, when there is none.
std::unique_ptr<Spooler> openSpooler(std::string &error);

} // namespace quaylo::platform
