// The CUPS spooler against the test run's private cupsd (CUPS_SERVER, started by scripts/test),
// whose queues write every job to DIR/out beside its socket. These tests use a queue of their
// own, "SpoolTest", on the same printer, so other tests' jobs are never touched.

#include "platform/Spooler.h"

#include <gtest/gtest.h>

#include <cups/cups.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace js = quaylo::platform::jobstatus;
using quaylo::platform::JobChange;
using quaylo::platform::SpoolJob;

bool eventually(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// Runs a shell command; its output, trimmed.
std::string shell(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// "request id is Office-12 (1 file(s))" → 12
std::uint32_t submitted(const std::string &lpOutput)
{
    const auto dash = lpOutput.find('-', lpOutput.find("is "));
    return dash == std::string::npos ? 0 : static_cast<std::uint32_t>(std::strtoul(lpOutput.c_str() + dash + 1, nullptr, 10));
}

class CupsSpooler : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *server = std::getenv("CUPS_SERVER");
        if (!server || !fs::exists(server))
            GTEST_SKIP() << "no private cupsd (scripts/test starts one)";
        capture = fs::path(server).parent_path() / "out";
        std::string error;
        spooler = quaylo::platform::openSpooler(error);
        ASSERT_TRUE(spooler) << error;
        // The same printer as "Office": "device for Office: socket://..."
        const std::string device = shell("lpstat -v Office");
        const auto colon = device.find(": ");
        ASSERT_NE(colon, std::string::npos) << device;
        shell("lpadmin -p SpoolTest -E -v " + device.substr(colon + 2) + " -m raw 2>/dev/null");
        shell("cancel -a SpoolTest 2>/dev/null");
    }
    void TearDown() override { shell("cancel -a SpoolTest 2>/dev/null"); }

    std::optional<SpoolJob> job(std::uint32_t id)
    {
        for (SpoolJob &job : spooler->jobs("SpoolTest")) {
            if (job.id == id)
                return job;
        }
        return std::nullopt;
    }

    // Whether a captured print holds exactly this text.
    bool printed(const std::string &content)
    {
        for (const auto &entry : fs::directory_iterator(capture)) {
            std::ifstream file(entry.path());
            std::stringstream all;
            all << file.rdbuf();
            if (all.str() == content)
                return true;
        }
        return false;
    }

    fs::path capture;
    std::unique_ptr<quaylo::platform::Spooler> spooler;
};

} // namespace

TEST_F(CupsSpooler, ListsItsPrintersAndAHeldJobPrintsWholeOnceReleased)
{
    const auto printers = spooler->printers();
    std::vector<std::string> names;
    for (const auto &printer : printers)
        names.push_back(printer.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "SpoolTest"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Receipts"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Office"), names.end());

    const std::string text = "held-then-released " + std::to_string(std::time(nullptr)) + "\n";
    const std::uint32_t id = submitted(shell("printf '" + text.substr(0, text.size() - 1) + "\\n' | lp -d SpoolTest -H hold -t receipt"));
    ASSERT_NE(id, 0U);
    ASSERT_TRUE(eventually([&] { return job(id) && job(id)->status == js::Paused; }));
    EXPECT_EQ(job(id)->document, "receipt");
    EXPECT_EQ(job(id)->printer, "SpoolTest");
    EXPECT_FALSE(job(id)->user.empty());

    EXPECT_TRUE(spooler->releaseJob("SpoolTest", id));
    EXPECT_TRUE(eventually([&] { return printed(text); })) << "the released job did not arrive whole";
    EXPECT_TRUE(eventually([&] { return !job(id); }));
}

TEST_F(CupsSpooler, AJobStillReceivingItsDataIsNeverReleasedEarly)
{
    const std::string marker = std::to_string(std::time(nullptr));
    // Spools for about two seconds, held on arrival.
    std::atomic<std::uint32_t> id{0};
    std::thread submit([&] { id = submitted(shell("(echo a" + marker + "; sleep 2; echo b" + marker + ") | lp -d SpoolTest -H hold")); });
    ASSERT_TRUE(eventually([&] {
        for (const SpoolJob &j : spooler->jobs("SpoolTest")) {
            if (j.status & js::Spooling) {
                id = j.id;
                return true;
            }
        }
        return false;
    }));
    EXPECT_FALSE(spooler->releaseJob("SpoolTest", id)) << "released while still spooling";
    submit.join();
    ASSERT_TRUE(eventually([&] { return job(id) && job(id)->status == js::Paused; }));
    EXPECT_TRUE(spooler->releaseJob("SpoolTest", id));
    EXPECT_TRUE(eventually([&] { return printed("a" + marker + "\nb" + marker + "\n"); })) << "not both parts";
}

TEST_F(CupsSpooler, TheWatchReportsNewChangedAndGoneJobs)
{
    std::atomic<int> wakes{0};
    spooler->startWatch([&] { ++wakes; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the first look sees the queue as it is
    const std::uint32_t id = submitted(shell("echo watched | lp -d SpoolTest -H hold"));
    ASSERT_NE(id, 0U);
    std::vector<quaylo::platform::JobNotice> notices;
    const auto collect = [&](JobChange change) {
        return eventually([&] {
            bool overflowed = false;
            for (auto &notice : spooler->takeNotices(overflowed))
                notices.push_back(std::move(notice));
            return std::any_of(notices.begin(), notices.end(),
                               [&](const auto &n) { return n.job.id == id && n.change == change; });
        });
    };
    ASSERT_TRUE(collect(JobChange::Added));
    EXPECT_GT(wakes.load(), 0);
    EXPECT_EQ(notices.back().printer.name, "SpoolTest");
    EXPECT_TRUE(spooler->cancelJob("SpoolTest", id));
    ASSERT_TRUE(collect(JobChange::Gone));
}

namespace {

// A private cupsd of its own with CUPS's stock default policy, which the kiosk's ordinary
// account meets in a shop: its own jobs are its to hold, release and cancel; another user's job
// and the printer are not.
class CupsStockPolicy : public testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";
        dir = fs::temp_directory_path() / ("quaylo-cups-stock-" + std::to_string(getpid()));
        socket = shell("QUAYLO_CUPS_POLICY=stock " QUAYLO_SOURCE_DIR "/scripts/private-cups " + dir.string());
        ASSERT_TRUE(fs::exists(socket)) << socket;
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override
    {
        if (!dir.empty())
            shell(QUAYLO_SOURCE_DIR "/scripts/private-cups stop " + dir.string());
    }

    // Runs `work` as the user nobody in a child process; what it prints comes back.
    std::string asNobody(const std::function<std::string()> &work)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            setenv("CUPS_SERVER", socket.c_str(), 1);
            cupsSetServer(socket.c_str());
            std::string result = "could not become nobody";
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                cupsSetUser(nullptr); // libcups keeps the name it found first: the parent's
                result = work();
            }
            [[maybe_unused]] const auto written = write(pipeEnds[1], result.data(), result.size());
            _exit(0);
        }
        close(pipeEnds[1]);
        std::string output;
        char buffer[256];
        ssize_t got;
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        close(pipeEnds[0]);
        waitpid(child, nullptr, 0);
        return output;
    }

    fs::path dir;
    std::string socket;
};

} // namespace

TEST_F(CupsStockPolicy, TheKioskActsOnItsOwnJobsOnlyAndMayNotResumeAPrinter)
{
    // Another user's job (root's), held.
    const std::uint32_t theirs = submitted(shell("echo theirs | CUPS_SERVER=" + socket + " lp -d Office -H hold"));
    ASSERT_NE(theirs, 0U);
    const std::string outcome = asNobody([&] {
        const std::uint32_t mine = submitted(shell("echo mine | lp -d Office -H hold"));
        std::string error;
        auto spooler = quaylo::platform::openSpooler(error);
        if (!spooler || mine == 0)
            return std::string("no spooler or no job: ") + error;
        eventually([&] {
            for (const SpoolJob &j : spooler->jobs("Office")) {
                if (j.id == mine && j.status == js::Paused)
                    return true;
            }
            return false;
        });
        std::string report;
        for (const SpoolJob &j : spooler->jobs("Office")) {
            if (j.id == theirs)
                report += "theirs-listed user=" + j.user + ";";
        }
        report += std::string("release-theirs=") + (spooler->releaseJob("Office", theirs) ? "yes" : "no") + ";";
        report += std::string("cancel-theirs=") + (spooler->cancelJob("Office", theirs) ? "yes" : "no") + ";";
        report += std::string("resume-printer=") + (spooler->resumePrinter("Office") ? "yes" : "no") + ";";
        report += std::string("release-mine=") + (spooler->releaseJob("Office", mine) ? "yes" : "no") + ";";
        return report;
    });
    // Another user's job is listed without its owner, and left alone.
    EXPECT_NE(outcome.find("theirs-listed user=;"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("release-theirs=no;"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("cancel-theirs=no;"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("resume-printer=no;"), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("release-mine=yes;"), std::string::npos) << outcome;
    EXPECT_NE(shell("CUPS_SERVER=" + socket + " lpstat -o Office"), "") << "root's job is still there";
}

TEST_F(CupsStockPolicy, TheWatchGoesOnAfterCupsdRestarts)
{
    setenv("CUPS_SERVER", socket.c_str(), 1);
    cupsSetServer(socket.c_str());
    std::string error;
    auto spooler = quaylo::platform::openSpooler(error);
    ASSERT_TRUE(spooler) << error;
    spooler->startWatch([] {});
    std::vector<quaylo::platform::JobNotice> notices;
    const auto added = [&](std::uint32_t id) {
        return eventually([&] {
            bool overflowed = false;
            for (auto &notice : spooler->takeNotices(overflowed))
                notices.push_back(std::move(notice));
            return std::any_of(notices.begin(), notices.end(),
                               [&](const auto &n) { return n.job.id == id && n.change == JobChange::Added; });
        });
    };
    const std::uint32_t before = submitted(shell("echo before | lp -d Office -H hold"));
    ASSERT_TRUE(added(before));

    // cupsd ends and comes back on the same socket; its pid is the second line of the pids file.
    std::ifstream pids(dir / "pids");
    std::string listener, cupsd;
    std::getline(pids, listener);
    std::getline(pids, cupsd);
    ASSERT_FALSE(cupsd.empty());
    shell("kill " + cupsd + "; while kill -0 " + cupsd + " 2>/dev/null; do sleep 0.1; done");
    shell("cupsd -f -c " + (dir / "cupsd.conf").string() + " -s " + (dir / "cups-files.conf").string()
          + " </dev/null >/dev/null 2>&1 & echo $! > " + (dir / "restarted").string());
    std::ifstream restarted(dir / "restarted");
    std::string newPid;
    std::getline(restarted, newPid);
    std::ofstream(dir / "pids") << listener << "\n" << newPid << "\n";
    ASSERT_TRUE(eventually([] { return shell("lpstat -r") == "scheduler is running"; }));

    const std::uint32_t after = submitted(shell("echo after | lp -d Office -H hold"));
    ASSERT_NE(after, 0U);
    EXPECT_TRUE(added(after)) << "the watch did not see a job after the restart";
}
