// The end of a session, the scheduled actions and the companion watchdog, on a fake clock, a fake
// browser and a fake desktop: what happens, and in which order.

#include "core/SystemActions.h"
#include "lockdown/BrowserTraceCleaner.h"
#include "lockdown/TvnLogOut.h"
#include "lockdown/TvnProgramControl.h"
#include "lockdown/TvnScreenSaver.h"
#include "lockdown/TvnSystem.h"

#include "support/FakeDesktop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace quaylo;

namespace {

// Everything that happens, in one list: bus messages, cleaning done, the helper started.
using Log = std::vector<std::string>;

// A browser that runs until the customer's windows are closed (bus 7), when asked to.
class FakeTraces : public platform::BrowserTraces
{
public:
    // Keeps references, not copies: the test changes browserRunning after construction, and the
    // next call here must see the new value.
    FakeTraces(Log &log, bool &browserRunning) : m_log(log), m_running(browserRunning) {}

    platform::CleanProblems clearCookies() override { return clean("cookies"); }
    // The filter is probed with one plain address, so "cache" in an expected log means that the
    // filter lets it through, and "cache (filtered)" that it was refused.
    platform::CleanProblems clearCache(const std::function<bool(const std::string &)> &takes) override
    {
        return clean(takes("http://any.example/") ? "cache" : "cache (filtered)");
    }
    platform::CleanProblems clearHistory() override { return clean("history"); }
    platform::CleanProblems clearTypedUrls() override { return clean("typed"); }
    // While the browser runs, the list stays untouched and hasDeferred() remains true, so a later
    // call can try again. Once it has ended, std::exchange empties the list and the entries are
    // logged in the order they were asked for.
    platform::CleanProblems finishDeferred() override
    {
        if (!m_running) {
            for (const std::string &what : std::exchange(m_deferred, {}))
                m_log.push_back("clean " + what);
        }
        return {};
    }
    bool hasDeferred() const override { return !m_deferred.empty(); }
    // Returns a problem but logs nothing, so cleaning that was given up shows as a missing "clean"
    // entry.
    platform::CleanProblems dropDeferred() override
    {
        m_deferred.clear();
        return {"dropped"};
    }

private:
    // The one place that decides between now and later: with the browser running the work is only
    // noted for finishDeferred(), otherwise it is logged at once.
    platform::CleanProblems clean(const std::string &what)
    {
        if (m_running)
            m_deferred.push_back(what);
        else
            m_log.push_back("clean " + what);
        return {};
    }

    Log &m_log;
    bool &m_running;
    std::vector<std::string> m_deferred;
};

// Bus messages, cleaning and helper starts all write to the same log, which is what lets a test
// compare their order across components.
class SessionEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is reached through a free function and outlives a fixture, so it is reset here
        // and in TearDown() to keep one test's restart or log off out of the next.
        SetShuttingDown(false);
        // Stands in for starting the helper: only its first argument is logged ("r" for restart,
        // "l" for log off in the logs below), and true reports a successful start.
        SetShutdownHelperLauncher([this](const QString &, const QStringList &arguments) {
            log.push_back("helper " + arguments.front().toStdString());
            return true;
        });
        // A retry each millisecond keeps the wait for the browser short.
        cleaner.RetryTimer().setInterval(1);
        // The number is logged before the browser ends, so "bus 7" precedes the cleaning that was
        // waiting for it.
        bus.OnMessage = [this](TMessage &message) {
            log.push_back("bus " + std::to_string(message.Msg));
            if (message.Msg == bus::CloseCustomerWindows)
                browserRunning = false; // the window manager ends the browser
        };
    }
    void TearDown() override
    {
        // The launcher captures this fixture and would dangle if it stayed installed after the
        // test.
        SetShutdownHelperLauncher(nullptr);
        SetShuttingDown(false);
    }

    Log log;
    bool browserRunning = false;
    // Binds to log and browserRunning, so it has to be declared after both.
    BrowserTraceCleaner cleaner{std::make_unique<FakeTraces>(log, browserRunning)};
    // Declared last and therefore destroyed first: its handler writes to log and browserRunning,
    // which are still alive at that point.
    TvnMessageMonitor bus;
};

// Cookies are always cleared; allTraces adds the cache, the history and the typed addresses
// together.
TLogout logout(bool allTraces, bool closeWindows, TPrintJobsActionType jobs, TSystemActionType action)
{
    TLogout options;
    options.ClearCookies = true;
    options.ClearCache = options.ClearHistory = options.ClearTypedUrls = allTraces;
    options.CloseWindows = closeWindows;
    options.PrintJobsAction = jobs;
    options.SystemAction = action;
    return options;
}

} // namespace

TEST_F(SessionEndTest, TheLogoutRunsItsStepsInOrderAfterTheBrowserHasEnded)
{
    struct Case
    {
        const char *what;
        TLogout options;
        bool browserRunning;
        Log expected;
    };
    // Reading the numbers: 10 is the session end, 7 closes the customer's windows, 15 goes with
    // patCancelPaused and 14 with patCancelAll. A restart gives 5, the helper, then 2; a log off
    // gives 6, the helper, then 3. In the second case all four cleanings are deferred, bus 7 ends
    // the browser, and only after they are done do 14 and the restart follow.
    const Case cases[] = {
        {"cookies, windows and paused jobs; no system action", logout(false, true, patCancelPaused, satNone), false,
         {"bus 10", "clean cookies", "bus 7", "bus 15"}},
        {"a running browser is cleaned once bus 7 has ended it; then the jobs and the restart",
         logout(true, true, patCancelAll, satRestart), true,
         {"bus 10", "bus 7", "clean cookies", "clean cache", "clean history", "clean typed", "bus 14", "bus 5", "helper r", "bus 2"}},
        {"closing the client is no system action", logout(false, false, patNone, satCloseClient), false, {"bus 10", "clean cookies"}},
        {"log off", logout(false, false, patNone, satLogOff), false, {"bus 10", "clean cookies", "bus 6", "helper l", "bus 3"}},
    };
    for (const Case &c : cases) {
        log.clear();
        // Cases share one fixture, so the flag has to be reset here as well; SetUp() ran only
        // before the first case.
        SetShuttingDown(false);
        browserRunning = c.browserRunning;
        // A new object per case, gone at the end of the loop body, so a single one answers each
        // broadcast.
        TvnLogOut logOut;
        logOut.setTraceCleaner(&cleaner);
        logOut.LogOut = c.options;
        BroadcastBusMessage(bus::SessionEnded);
        // With a running browser the later steps come from the retry timer, so the event loop has
        // to run until the log has its expected length; the contents are compared afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), c.expected.size(), 2000);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(SessionEndTest, ABrowserThatNeverEndsIsGivenUpAndTheSequenceGoesOn)
{
    browserRunning = true;
    // Five retries at the fixture's 1 ms interval at most, then the cleaner gives up.
    cleaner.WaitLimitMs = 5;
    TvnLogOut logOut;
    logOut.setTraceCleaner(&cleaner);
    logOut.LogOut = logout(false, false, patCancelAll, satNone); // nothing closes the browser
    BroadcastBusMessage(bus::SessionEnded);
    // Checked before the event loop runs: the cookies are deferred, and the print jobs wait behind
    // them.
    EXPECT_EQ(log, (Log{"bus 10"}));
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 2U, 2000);
    // The missing "clean cookies" shows that the deferred work was dropped, while the step after
    // it still ran.
    EXPECT_EQ(log, (Log{"bus 10", "bus 14"}));
    EXPECT_FALSE(cleaner.Waiting());
}

TEST_F(SessionEndTest, TheScreenSaverCleansWhatItIsSetToBeforeItAnnouncesItself)
{
    TvnScreenSaver saver;
    saver.setTraceCleaner(&cleaner);
    saver.ClearCookies = saver.ClearTypedUrls = saver.CloseWindows = true;
    saver.setIdleTime(1);
    saver.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(saver.Running(), 2000);
    // No browser runs here, so nothing is deferred. The cache and the history were not selected
    // and do not appear; bus 11, the announcement, comes last.
    EXPECT_EQ(log, (Log{"clean cookies", "clean typed", "bus 7", "bus 11"}));
    saver.setEnabled(false);
}

namespace {

QDateTime at(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second)); // the 14th is a Monday
}

// A time of day as a fraction of a day: 06:00 is 21600 / 86400.0 = 0.25. The divisor must be
// floating point, since integer division would give 0 for every time of day.
TTime timeOf(int hour, int minute, int second = 0)
{
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace

TEST_F(SessionEndTest, TheScheduleIsRebuiltFromTheProfileAndEachAlarmRunsItsAction)
{
    TSystemEvents events;
    events.ShutdownEnabled = true;
    events.ShutdownTime = timeOf(22, 0);
    events.RebootEnabled = true;
    events.RebootTime = timeOf(6, 0);
    // Of these three entries satCloseClient gets no alarm. With shutdown, reboot and the midnight
    // cache cleaning that leaves the five names expected below, in that order.
    events.SystemActionList = {{satLogOff, weekDaySet(wdMonday), timeOf(23, 59, 30)},
                               {satCloseClient, weekDaySet(wdMonday), timeOf(12, 0)},
                               {satRestart, weekDaySet(wdSunday), timeOf(3, 0)}};
    events.ClearCacheMidNight = true;
    TvnSystem system;
    system.setTraceCleaner(&cleaner);
    QDateTime now = at(14, 23, 59, 30);
    // Captured by reference, so assigning to now moves the alarm clock without any waiting.
    system.Alarms().Now = [&] { return now; };
    system.setSystemEvents(events);

    std::vector<QString> names;
    for (const TvnAlarmItem &alarm : system.Alarms().Alarms())
        names.push_back(alarm.ActionName);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("ShutdownWindows"), QStringLiteral("RestartWindows"),
                                           QStringLiteral("LogOffWindows"), QStringLiteral("RestartWindows"),
                                           QStringLiteral("ClearCache")}));
    EXPECT_TRUE(system.Alarms().Active()) << "switched on whatever Enabled says";

    system.Alarms().Check(); // Monday 23:59:30
    // One second past the alarm: the second look must not run the log off again, so the log holds
    // a single run.
    now = at(14, 23, 59, 31);
    system.Alarms().Check();
    EXPECT_EQ(log, (Log{"bus 6", "helper l", "bus 3"}));

    log.clear();
    // Midnight between Monday and Tuesday, when only the cache alarm is due.
    now = at(15, 0, 0, 0);
    system.Alarms().Check();
    EXPECT_EQ(log, (Log{"clean cache"}));

    // Rebuilt empty: nothing fires any more.
    system.setSystemEvents(TSystemEvents{});
    log.clear();
    // The shutdown time of the former profile, so an alarm left over from it would show in the
    // log.
    now = at(15, 22, 0, 0);
    system.Alarms().Check();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(system.Alarms().Alarms().empty());
}

TEST_F(SessionEndTest, TheCacheIsClearedAtMidnightOrAtShutdownAsSet)
{
    struct Case
    {
        bool midnight, shutdown;
        Log atMidnight, atShutdown;
    };
    // Bus 1 is ShutdownNow itself, logged in both cases; the cleaning follows it only where
    // ClearCacheShutdown is set.
    const Case cases[] = {
        {true, false, {"clean cache"}, {"bus 1"}},
        {false, true, {}, {"bus 1", "clean cache"}},
    };
    for (const Case &c : cases) {
        TSystemEvents events;
        events.ClearCacheMidNight = c.midnight;
        events.ClearCacheShutdown = c.shutdown;
        TvnSystem system;
        system.setTraceCleaner(&cleaner);
        // The clock stands still at midnight, so one direct Check() is enough to reach the alarm.
        system.Alarms().Now = [] { return at(16, 0, 0, 0); };
        system.setSystemEvents(events);
        // Whatever the setup may have logged must not count towards the look at midnight.
        log.clear();
        system.Alarms().Check();
        EXPECT_EQ(log, c.atMidnight) << c.midnight;
        log.clear();
        BroadcastBusMessage(bus::ShutdownNow);
        EXPECT_EQ(log, c.atShutdown) << c.shutdown;
    }
}

TEST_F(SessionEndTest, TheAutomaticRestartComesOnlyWhileTheScreenSaverRuns)
{
    struct Period
    {
        bool on;
        qint32 minutes;
        // No value means that the automatic restart is off, and then the check timer must not run
        // either.
        std::optional<qint64> periodMs;
    };
    // The period is minutes * 60000: 300 gives 18,000,000 ms. 40,000 minutes give 2,400,000,000
    // ms, above the 2,147,483,647 of a 32-bit int, hence qint64.
    const Period periods[] = {
        {true, 0, std::nullopt},  // the profile's default: off, not a restart right after boot
        {true, -5, std::nullopt},
        {false, 300, std::nullopt},
        {true, 300, qint64{18'000'000}},
        {true, 40'000, qint64{2'400'000'000}}, // more milliseconds than an int holds
    };
    for (const Period &p : periods) {
        TSystemEvents events;
        events.AutomaticRestart = p.on;
        events.AutomaticRestartMinutes = p.minutes;
        TvnSystem system;
        system.setSystemEvents(events);
        EXPECT_EQ(system.RestartPeriodMs(), p.periodMs) << p.minutes;
        EXPECT_EQ(system.RestartCheckTimer().isActive(), p.periodMs.has_value()) << p.minutes;
    }

    // A hand-moved clock in milliseconds; CheckAutomaticRestart() is called directly in place of
    // the timer's tick.
    qint64 steady = 1000;
    TvnSystem system;
    system.SteadyMs = [&] { return steady; };
    TSystemEvents events;
    events.AutomaticRestart = true;
    events.AutomaticRestartMinutes = 300;
    system.setSystemEvents(events);
    const qint64 period = 300 * 60000LL;

    BroadcastBusMessage(bus::ScreenSaverStarted);
    BroadcastBusMessage(bus::ScreenSaverStopped); // a customer typed just before the tick
    log.clear();
    // A whole period has passed since the settings were made, but the screen saver is stopped, so
    // no restart may come.
    steady += period;
    system.CheckAutomaticRestart();
    EXPECT_TRUE(log.empty());

    BroadcastBusMessage(bus::ScreenSaverStarted);
    log.clear();
    // By now 2 * period - 1 ms have passed since the settings, but only period - 1 since the
    // screen saver started. Counting from the settings would restart here; one more millisecond
    // completes the period.
    steady += period - 1;
    system.CheckAutomaticRestart();
    EXPECT_TRUE(log.empty()) << "the next tick is a whole period later";
    steady += 1;
    system.CheckAutomaticRestart();
    EXPECT_EQ(log, (Log{"bus 5", "helper r", "bus 2"}));
}

namespace {

class ProgramControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test body from running, so no test works with a
        // missing program file.
        ASSERT_TRUE(folder.isValid());
        program = folder.filePath(QStringLiteral("qycontrol"));
        QFile file(program);
        // Opening for writing creates the empty file; it only has to exist, because StartProgram
        // is replaced below.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        control.WinTitle = QStringLiteral("{6BC35704-7B30-4F09-8B49-20151EAF8E1D}");
        control.ExeName = control.DefaultExeName = program;
        control.setInterval(100);
        control.StopWaitMs = 20;
        // Reports success but opens no window on the fake desktop, so the control goes on finding
        // its window missing until a test calls showCompanion().
        control.StartProgram = [this](const QString &path) {
            started.push_back(path);
            return true;
        };
    }

    // Adds a window with exactly the title in control.WinTitle and returns its handle.
    std::uintptr_t showCompanion(std::uint32_t pid)
    {
        return desktop.add(pid, "/opt/quaylo/qycontrol", "{6BC35704-7B30-4F09-8B49-20151EAF8E1D}");
    }

    QTemporaryDir folder;
    QString program;
    test::FakeDesktop desktop;
    // Holds the address of desktop, which is therefore declared before it.
    TvnProgramControl control{&desktop};
    std::vector<QString> started;
};

} // namespace

TEST_F(ProgramControlTest, AMissingWindowStartsTheProgramAgainAfterTheGrace)
{
    desktop.add(7, "/usr/bin/other", "{6BC35704-7B30-4F09-8B49-20151EAF8E1D} "); // not the exact title
    control.Tick();
    EXPECT_EQ(started, (std::vector<QString>{program}));
    // At 100 ms a tick these 19 make 1900 ms, still inside the grace; the 20th, below, reaches
    // 2000 ms and starts the program again.
    for (int tick = 0; tick < 19; ++tick)
        control.Tick();
    EXPECT_EQ(started.size(), 1U) << "2000 ms for the program to show its window";
    control.Tick();
    EXPECT_EQ(started.size(), 2U);

    // Hidden windows count: a companion that keeps its window hidden is running.
    started.clear();
    const auto window = showCompanion(9);
    desktop.windows.back().visible = false;
    // Forty ticks are 4000 ms, twice the grace, so a hidden window counted as missing would have
    // led to a start.
    for (int tick = 0; tick < 40; ++tick)
        control.Tick();
    EXPECT_TRUE(started.empty());
    EXPECT_NE(window, 0U);

    // No file, nothing to start.
    desktop.programs[9].running = false;
    // ExeName still names the existing file, so this also shows that the program to start is taken
    // from DefaultExeName.
    control.DefaultExeName = folder.filePath(QStringLiteral("missing"));
    for (int tick = 0; tick < 40; ++tick)
        control.Tick();
    EXPECT_TRUE(started.empty());
}

TEST_F(ProgramControlTest, AHungProgramIsEndedAndWatchedAgain)
{
    showCompanion(9);
    desktop.programs[9].hung = true;
    // It ignores the close request too, so only ending it by force can help.
    desktop.programs[9].obeysClose = false;
    control.ControlWinResponding = true;
    control.setEnabled(true);
    control.Tick();
    EXPECT_EQ(desktop.terminated, (std::vector<std::uint32_t>{9}));
    // Unlike Stop(), ending a hung program leaves the watch on, and the very next tick starts it
    // again without a grace.
    EXPECT_TRUE(control.Enabled());
    control.Tick();
    EXPECT_EQ(started, (std::vector<QString>{program}));
}

TEST_F(ProgramControlTest, StopClosesOrEndsTheProgramAndSaysHow)
{
    struct Case
    {
        const char *what;
        bool window, obeysClose, openable, own;
        QString exeName;
        int result;
        bool askedToClose, terminated;
    };
    const QString exe = QStringLiteral("/opt/quaylo/qycontrol");
    // Result 0 means nothing was asked, 1 that the window was asked to close, 2 that the program
    // was ended by force. A 1 does not prove that the program is gone: in the last three cases it
    // ignores the request and is left running.
    const Case cases[] = {
        {"no window", false, true, true, false, exe, 0, false, false},
        {"closes when asked", true, true, true, false, exe, 1, true, false},
        {"does not close: ended by force", true, false, true, false, exe, 2, true, true},
        {"cannot be opened", true, false, false, false, exe, 0, false, false},
        {"the kiosk's own window is only asked", true, false, true, true, exe, 1, true, false},
        {"no program file: only asked", true, false, true, false, QString(), 1, true, false},
        {"the shell is only asked", true, false, true, false, QStringLiteral("C:/Windows/explorer.exe"), 1, true, false},
    };
    for (const Case &c : cases) {
        // A desktop of its own for each case, so closed and terminated hold nothing from the case
        // before.
        test::FakeDesktop fresh;
        TvnProgramControl stopper(&fresh);
        stopper.WinTitle = control.WinTitle;
        stopper.ExeName = c.exeName;
        stopper.StopWaitMs = 20;
        stopper.setInterval(100);
        stopper.setEnabled(true);
        const std::uint32_t pid = c.own ? fresh.currentProcessId() : 9;
        if (c.window) {
            fresh.add(pid, "/opt/quaylo/qycontrol", "{6BC35704-7B30-4F09-8B49-20151EAF8E1D}");
            fresh.programs[pid].obeysClose = c.obeysClose;
            fresh.programs[pid].openable = c.openable;
        }
        EXPECT_EQ(stopper.Stop(), c.result) << c.what;
        EXPECT_EQ(!fresh.terminated.empty(), c.terminated) << c.what;
        EXPECT_EQ(!fresh.closed.empty(), c.askedToClose) << c.what;
        // Holds for result 0 as well: after Stop() the watch is off even if there was no window to
        // close.
        EXPECT_FALSE(stopper.Enabled()) << c.what;
    }
}

TEST_F(ProgramControlTest, DrivenByDesktopChangesItRestsWhileThereIsNothingToDo)
{
    control.setChangeDriven(true);
    control.setEnabled(true);
    showCompanion(9);
    control.Tick();
    // Enabled and resting are separate: the watch stays on while its timer is idle, and Poke() can
    // wake it.
    EXPECT_TRUE(control.Enabled());
    EXPECT_FALSE(control.Timer().isActive()) << "its window is there: it rests";

    desktop.programs[9].running = false; // the desktop changes: the window is gone
    // The desktop change reaches the control through this call; changing the fake's state does not
    // wake the timer.
    control.Poke();
    ASSERT_TRUE(control.Timer().isActive());
    control.Tick();
    EXPECT_EQ(started, (std::vector<QString>{program}));
    EXPECT_TRUE(control.Timer().isActive()) << "it waits for the started program's window";

    // Without a program file there is nothing to start: it rests until the next change.
    control.DefaultExeName = folder.filePath(QStringLiteral("missing"));
    // Twenty ticks use up the 2000 ms grace of the start above; only then does the control look
    // for the file and, finding none, rest.
    for (int tick = 0; tick < 20; ++tick)
        control.Tick();
    EXPECT_FALSE(control.Timer().isActive());
    control.Stop();
    control.Poke();
    EXPECT_FALSE(control.Timer().isActive()) << "stopped: a change does not wake it";
}
