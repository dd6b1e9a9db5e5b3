// The print control against a fake spooler: which jobs are held and released, the session's
// end, and the cancel requests.

#include "printing/TvnPrintersMonitor.h"

#include "support/BusRecorder.h"
#include "support/FakeSpooler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

using namespace quaylo;
namespace js = platform::jobstatus;
using platform::JobChange;
using platform::SpoolJob;
using platform::SpoolPrinter;
using test::FakeSpooler;

namespace {

SpoolJob job(std::uint32_t id, const char *printer, std::uint32_t status, const char *machine = "KIOSK-7", const char *user = "kiosk")
{
    SpoolJob j;
    j.id = id;
    j.printer = printer;
    j.status = status;
    j.machine = machine;
    j.user = user;
    j.document = "doc " + std::to_string(id);
    return j;
}

const LocalMachineIdentity kHere{{QStringLiteral("10.0.0.5")}, QStringLiteral("KIOSK-7")};

class PrintControlTest : public testing::Test
{
protected:
    void SetUp() override { build(false); }

    void build(bool thinClient)
    {
        auto owned = std::make_unique<FakeSpooler>();
        spooler = owned.get();
        monitor = std::make_unique<TvnQuayloPrintersMonitor>(std::move(owned), thinClient, QStringLiteral("kiosk"));
        monitor->PrintControl().setLocalMachine(kHere);
        monitor->OnControlJob = [this](const QString &printer, quint32 id, quint32 command) {
            requests.push_back(printer.toStdString() + " " + std::to_string(id) + " " + std::to_string(command));
        };
    }

    void notice(JobChange change, const SpoolJob &j)
    {
        const auto printer = std::find_if(spooler->printerList.begin(), spooler->printerList.end(),
                                          [&](const SpoolPrinter &p) { return p.name == j.printer; });
        spooler->pending.push_back({change, *printer, j});
    }

    FakeSpooler *spooler = nullptr;
    std::unique_ptr<TvnQuayloPrintersMonitor> monitor;
    std::vector<std::string> requests;
};

} // namespace

TEST_F(PrintControlTest, ANewJobIsHeldAndReleasedOnceFullySpooledAndPaused)
{
    notice(JobChange::Added, job(12, "Laser", js::Spooling));
    monitor->TakeNotices();
    EXPECT_EQ(requests, (std::vector<std::string>{"Laser 12 1"}));
    EXPECT_EQ(monitor->heldJobs(), 1U);

    notice(JobChange::Changed, job(12, "Laser", js::Paused | js::Spooling)); // still spooling: progress
    monitor->TakeNotices();
    EXPECT_EQ(requests.size(), 1U);
    notice(JobChange::Changed, job(12, "Laser", js::Paused));
    monitor->TakeNotices();
    EXPECT_EQ(requests.back(), "Laser 12 2");
    EXPECT_EQ(monitor->heldJobs(), 0U);

    // Paused again later (by hand): the kiosk does not hold it, so it is not released.
    notice(JobChange::Changed, job(12, "Laser", js::Paused));
    monitor->TakeNotices();
    EXPECT_EQ(requests.size(), 2U);
}

TEST_F(PrintControlTest, JobsThatAreNotTheTerminalsArePrintedUntouched)
{
    struct Case
    {
        const char *what;
        bool thinClient;
        SpoolJob job;
    };
    const Case cases[] = {
        {"to a file", false, job(3, "ToFile", js::Spooling)},
        {"from another computer", false, job(4, "Laser", js::Spooling, "OFFICE-PC")},
        {"a machine name that is no address", false, job(5, "Laser", js::Spooling, "1..2.3")},
        {"job id 0", false, job(0, "Laser", js::Spooling)},
        {"another user on a thin client", true, job(6, "Laser", js::Spooling, "KIOSK-7", "someone")},
    };
    for (const Case &c : cases) {
        build(c.thinClient);
        notice(JobChange::Added, c.job);
        monitor->TakeNotices();
        EXPECT_TRUE(requests.empty()) << c.what;
        requests.clear();
    }
    build(true);
    notice(JobChange::Added, job(7, "Laser", js::Spooling, "\\\\kiosk-7", "KIOSK"));
    monitor->TakeNotices();
    EXPECT_EQ(requests, (std::vector<std::string>{"Laser 7 1"})) << "the kiosk's own user, letter case aside";
}

TEST_F(PrintControlTest, EachJobKeepsItsOwnStateAndKeysDoNotCollide)
{
    // Several jobs in one batch, one of them printed to half already.
    notice(JobChange::Added, job(2, "Laser1", js::Spooling));
    notice(JobChange::Added, job(12, "Laser", js::Spooling));
    SpoolJob started = job(12, "Laser", js::Paused);
    started.pagesPrinted = 1;
    notice(JobChange::Changed, started);
    monitor->TakeNotices();
    EXPECT_EQ(requests, (std::vector<std::string>{"Laser1 2 1", "Laser 12 1"}));
    EXPECT_EQ(monitor->heldJobs(), 2U) << "a job with a page printed is not released";

    // "Laser" + 12 and "Laser1" + 2 would both read "Laser12" as one text.
    notice(JobChange::Changed, job(2, "Laser1", js::Paused));
    monitor->TakeNotices();
    EXPECT_EQ(requests.back(), "Laser1 2 2");
    notice(JobChange::Changed, job(2, "Laser1", js::Paused));
    notice(JobChange::Changed, job(12, "Laser", js::Paused));
    monitor->TakeNotices();
    EXPECT_EQ(requests.back(), "Laser 12 2");
    EXPECT_EQ(requests.size(), 4U);
}

TEST_F(PrintControlTest, TheSessionsEndForgetsHeldJobsAndCancelsAsAsked)
{
    notice(JobChange::Added, job(12, "Laser", js::Spooling));
    monitor->TakeNotices();
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(monitor->heldJobs(), 0U);
    notice(JobChange::Changed, job(12, "Laser", js::Paused));
    monitor->TakeNotices();
    EXPECT_EQ(requests.size(), 1U) << "forgotten: stays paused until cancelled";

    BroadcastBusMessage(bus::CancelAllPrintJobs);
    BroadcastBusMessage(bus::CancelPausedPrintJobs);
    EXPECT_EQ(requests[1], std::string(CancelAllPrinterName) + " 0 3");
    EXPECT_EQ(requests[2], std::string(CancelPausedPrinterName) + " 0 3");
}

TEST_F(PrintControlTest, CancellingTakesOnlyThisComputersJobsOfTheUser)
{
    spooler->jobList = {job(1, "Laser", js::Paused),           job(2, "Laser", js::Error),
                        job(3, "Laser", js::Paused | js::Printing), job(4, "Laser", 0),
                        job(5, "Laser", js::Paused, "OFFICE-PC"), job(6, "Laser1", js::Paused, "10.0.0.5", "other")};
    TvnPrintControl control(spooler, kHere);
    control.CancelPausedJobs(QString());
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"cancel Laser 1", "cancel Laser 2", "cancel Laser1 6"}));
    spooler->done.clear();
    control.CancelAllJobs(QStringLiteral("KIOSK"));
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"cancel Laser 1", "cancel Laser 2", "cancel Laser 3", "cancel Laser 4"}));

    // Single jobs: nothing happens for a job that is not there.
    spooler->done.clear();
    control.ResumeJob(QStringLiteral("Laser"), 99);
    control.PauseJob(QStringLiteral("Laser"), 4);
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"hold Laser 4"}));
}

TEST_F(PrintControlTest, SwitchingOffStopsTheWatchBetweenLooks)
{
    monitor->setActive(true);
    EXPECT_TRUE(spooler->watching);
    monitor->setActive(false);
    EXPECT_FALSE(spooler->watching);
}

TEST_F(PrintControlTest, APrinterTheSpoolerWillNotPauseIsLoggedOnceUntilItPausesAgain)
{
    TvnPrintControl control(spooler, kHere);
    const auto refusals = [] { return LogCapture::lines().filter(QStringLiteral("did not pause Laser ")).size(); };
    LogCapture log;
    LogCapture::lines().clear();
    spooler->refusePause = true;
    for (int tick = 0; tick < 5; ++tick)
        control.PausePrinter(QStringLiteral("Laser"));
    control.PausePrinter(QStringLiteral("Laser1"));
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("did not pause Laser1")).size(), 1)
        << "each printer for itself";

    spooler->refusePause = false;
    control.PausePrinter(QStringLiteral("Laser"));
    spooler->refusePause = true;
    control.PausePrinter(QStringLiteral("Laser"));
    EXPECT_EQ(refusals(), 2) << "a refusal after a pause is news again";
    EXPECT_EQ(spooler->done.size(), 8U) << "the spooler is still asked at every tick";
}
