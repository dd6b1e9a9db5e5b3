// The winspool backend under Wine, as far as Wine goes: printers come from the test run's CUPS
// (CUPS_SERVER) and must be listed; Wine's job notifications fail, its EnumJobs lists no jobs and
// SetJob does nothing, so the job part skips there and holding and releasing are not run at all.
#include "platform/Spooler.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::uint32_t startJob(const std::wstring &printer, HANDLE &handle)
{
    std::wstring name = printer;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return 0;
    wchar_t document[] = L"spooler test";
    wchar_t datatype[] = L"RAW";
    DOC_INFO_1W info{document, nullptr, datatype};
    return StartDocPrinterW(handle, 1, reinterpret_cast<BYTE *>(&info));
}

} // namespace

TEST(Win32Spooler, ListsThePrintersAndAJobBeingWritten)
{
    std::string error;
    auto spooler = quaylo::platform::openSpooler(error);
    ASSERT_TRUE(spooler);
    const auto printers = spooler->printers();
    if (printers.empty())
        GTEST_SKIP() << "this Wine sees no printer";
    for (const auto &printer : printers)
        EXPECT_FALSE(printer.name.empty());

    // Watched from before the job exists; under Wine this runs the watch's threads, which read
    // the jobs once a second there, and ends them when the spooler goes.
    spooler->startWatch([] {});
    spooler->setWatching(false);
    spooler->setWatching(true);

    const std::string name = printers.front().name;
    HANDLE handle = nullptr;
    const std::uint32_t id = startJob(std::wstring(name.begin(), name.end()), handle);
    if (id == 0)
        GTEST_SKIP() << "this Wine cannot start a job on " << name;
    DWORD written = 0;
    WritePrinter(handle, const_cast<char *>("x"), 1, &written);
    const auto jobs = spooler->jobs(name);
    if (jobs.empty()) {
        AbortPrinter(handle);
        ClosePrinter(handle);
        GTEST_SKIP() << "this Wine's EnumJobs lists no jobs";
    }
    const auto found = std::find_if(jobs.begin(), jobs.end(), [id](const auto &job) { return job.id == id; });
    ASSERT_NE(found, jobs.end()) << "the job being written is not listed";
    EXPECT_EQ(found->printer, name);
    EXPECT_EQ(found->document, "spooler test");

    // The watch sees it too.
    bool added = false;
    for (int i = 0; i < 40 && !added; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bool overflowed = false;
        for (const auto &notice : spooler->takeNotices(overflowed))
            added |= notice.job.id == id && notice.change == quaylo::platform::JobChange::Added;
    }
    EXPECT_TRUE(added);
    AbortPrinter(handle);
    ClosePrinter(handle);
}
