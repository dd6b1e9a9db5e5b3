// The window manager against a fake desktop: the rule walk, the session and media branches, the
// end of programs that do not close.

#include "lockdown/ProcessEnder.h"
#include "lockdown/TvnWindowSecurity.h"
#include "lockdown/TvnWindows.h"
#include "lockdown/WindowRules.h"
#include "platform/MemoryRegistry.h"
#include "profile/TMervaneDocument.h"
#include "protocol/TRemoteClient.h"
#include "settings/TvnLocalConfig.h"

#include "support/FakeServer.h"

#include "support/BusRecorder.h"
#include "support/FakeDesktop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <map>

using namespace quaylo;
using test::FakeDesktop;

namespace {

platform::WindowInfo child(const char *caption, const char *className)
{
    platform::WindowInfo window;
    window.caption = caption;
    window.className = className;
    window.visible = true;
    return window;
}

TWindowSecurityItem rule(const char *exe, TWindoShowingAction action, const char *caption = "*")
{
    TWindowSecurityItem item;
    item.RegExprFileName = QLatin1String(exe);
    item.RegExprCaption = QLatin1String(caption);
    item.RegExprClassName = QStringLiteral("*");
    item.ShowingAction = action;
    return item;
}

TvnWindowItem item(const platform::WindowInfo &window)
{
    return TvnWindowItem::from(window);
}

} // namespace

TEST(WindowRules, MatchingAndClosingDecisions)
{
    FakeDesktop desktop;
    desktop.add(5, "C:\\Windows\\notepad.exe", "Unbenannt - Editor", "Notepad",
                {child("&OK", "Button"), child("Abbrechen", "Button")});
    const TvnWindowItem notepad = item(desktop.windows[0]);

    TWindowSecurityItem r = rule("NOTEPAD.EXE", waClose);
    EXPECT_TRUE(Matches(r, notepad));
    r.ChildItems.Items = {{0, QStringLiteral("&OK"), QStringLiteral("Button")}, {0, QStringLiteral("Weiter"), QStringLiteral("Button")}};
    r.ChildItems.IdentType = wciAll;
    EXPECT_FALSE(Matches(r, notepad)); // "Weiter" is missing
    r.ChildItems.IdentType = wciOne;
    EXPECT_TRUE(Matches(r, notepad));
    r.ShowingAction = waCloseOnBackground;
    r.ChildItems.IdentType = wciAll;
    EXPECT_TRUE(Matches(r, notepad)); // closing in the background needs no child windows
    EXPECT_FALSE(Matches(rule("calc.exe", waClose), notepad));
    TvnWindowItem bare = notepad;
    bare.ChildWindows.clear();
    TWindowSecurityItem needsChild = rule("*", waClose);
    needsChild.ChildItems.Items = {{0, QStringLiteral("*"), QStringLiteral("*")}};
    EXPECT_FALSE(Matches(needsChild, bare)); // no child windows: no child item holds

    struct Case
    {
        TWindoShowingAction action;
        bool closeOnScreensaver, secure, saverRunning, mustClose;
    };
    const Case cases[] = {
        {waClose, false, false, false, true},      {waCloseOnBackground, false, false, false, true},
        {waClose, false, true, false, false},      {waAllow, false, false, true, false},
        {waAllow, true, false, false, false},      {waAllow, true, false, true, true},
    };
    for (const Case &c : cases) {
        TWindowSecurityItem x = rule("*", c.action);
        x.CloseOnScreensaver = c.closeOnScreensaver;
        x.SecureShowing = c.secure;
        EXPECT_EQ(MustClose(x, notepad, c.saverRunning), c.mustClose) << int(c.action) << c.closeOnScreensaver << c.secure;
    }
}

namespace {

class WindowManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        client.setMervaneDocument(&document);
        ASSERT_NO_FATAL_FAILURE(connectToFakeServer(client, config, server));
        security.setRemoteClient(&client);
        security.Ender().CheckTimer().setInterval(5);
    }

    void startSession(TSessionType kind)
    {
        server.send(cmdLog, QByteArray(1, static_cast<char>(kind)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.SessionType() == kind; }, 5000));
    }

    void rules(std::vector<TWindowSecurityItem> items, bool allowDefault)
    {
        security.Items.Enabled = true;
        security.Items.AllowDefault = allowDefault;
        security.Items.Items = std::move(items);
    }

    // One tick of the tracker.
    void tick() { security.Windows().Update(); }
    bool running(std::uint32_t pid) { return desktop.programs[pid].running; }

    FakeServer server;
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    TMervaneDocument document;
    TRemoteClient client;
    FakeDesktop desktop;
    TvnWindowSecurity security{desktop};
};

} // namespace

TEST_F(WindowManagerTest, BeforeTheFirstSessionEveryForeignProgramButTheProtectedOnesEnds)
{
    desktop.add(5, "C:\\Windows\\notepad.exe", "Editor");
    desktop.add(6, "C:\\Programme\\Quaylo\\Quaylo.exe", "Quaylo");
    desktop.add(7, "/usr/bin/quaylo-config", "Einstellungen");
    const auto explorer = desktop.add(8, "C:\\Windows\\Explorer.EXE", "Dokumente");
    desktop.programs[8].obeysClose = false;
    desktop.add(1, "/usr/bin/quaylo", "the kiosk itself");
    desktop.add(9, "C:\\Windows\\PDFCreator.exe", "");  // no caption: taken, and protected
    desktop.add(10, "/usr/bin/sneaky", "No class", "");    // no class (X11 allows it): still taken
    desktop.add(11, "/usr/bin/untitled", "");              // no caption: still taken
    rules({rule("*", waAllow)}, true);                    // the rules do not matter yet
    tick();
    EXPECT_FALSE(running(5));
    EXPECT_FALSE(running(10));
    EXPECT_FALSE(running(11));
    EXPECT_TRUE(running(6));
    EXPECT_TRUE(running(9));
    EXPECT_TRUE(running(7));
    EXPECT_EQ(std::count(desktop.closed.begin(), desktop.closed.end(), explorer), 1); // Explorer only asked
    EXPECT_TRUE(desktop.terminated.empty());
    tick(); // the ended programs' windows are gone from the list; not its own window
    EXPECT_EQ(security.Windows().Items().size(), 4U);
}

// A window system reuses the handles of closed windows: a new program's window under the handle
// of one ended since the last look is a new window, not the old one unchanged.
TEST_F(WindowManagerTest, ANewProgramsWindowUnderAnEndedOnesHandleIsStillEnded)
{
    const auto handle = desktop.add(5, "/usr/bin/xterm", "Terminal");
    tick();
    ASSERT_FALSE(running(5));
    desktop.add(12, "/usr/bin/xterm", "Terminal");
    desktop.windows.back().handle = handle;
    tick();
    EXPECT_FALSE(running(12));
}

TEST_F(WindowManagerTest, DuringASessionTheRulesDecide)
{
    startSession(stPrepaid);
    rules({rule("taskmgr.exe", waClose), rule("Explorer.exe", waAllow)}, false);
    desktop.add(5, "C:\\Windows\\taskmgr.exe", "Task-Manager");
    const auto explorer = desktop.add(6, "C:\\Windows\\Explorer.EXE", "Dokumente");
    const auto other = desktop.add(7, "C:\\Spiele\\game.exe", "Spiel");
    desktop.programs[7].obeysClose = false;
    BusRecorder bus;
    std::vector<QString> blocked;
    security.OnBlock = [&](TvnWindows &, const TvnWindowItem &window) { blocked.push_back(window.ExeName()); };
    tick();
    EXPECT_FALSE(running(5));
    EXPECT_TRUE(running(6));
    EXPECT_EQ(std::count(desktop.closed.begin(), desktop.closed.end(), explorer), 0);
    EXPECT_EQ(std::count(desktop.closed.begin(), desktop.closed.end(), other), 1); // no rule, no default: asked to close
    EXPECT_EQ(blocked, (std::vector<QString>{QStringLiteral("taskmgr.exe"), QStringLiteral("game.exe")}));

    // A later allowing rule wins over an earlier closing one; of closing rules the last is used.
    TWindowSecurityItem command = rule("*", waClose);
    command.CloseType = wctWmCommand;
    command.WmCommandCloseId = 2;
    TWindowSecurityItem plain = rule("*", waClose);
    rules({plain, command, rule("calc.exe", waAllow)}, false);
    const auto calc = desktop.add(8, "C:\\Windows\\calc.exe", "Rechner");
    const auto paint = desktop.add(9, "C:\\Windows\\mspaint.exe", "Paint");
    tick();
    EXPECT_EQ(std::count(desktop.closed.begin(), desktop.closed.end(), calc), 0);
    EXPECT_EQ(desktop.commands, (std::vector<std::pair<std::uintptr_t, int>>{{paint, 2}}));

    // An empty rule list: AllowDefault decides.
    rules({}, true);
    desktop.add(10, "C:\\a.exe", "A");
    tick();
    EXPECT_TRUE(running(10));
    rules({}, false);
    desktop.add(11, "C:\\b.exe", "B");
    tick();
    EXPECT_FALSE(running(11));
    // Rules switched off: everything stays.
    security.Items.Enabled = false;
    desktop.add(12, "C:\\Windows\\taskmgr.exe", "Task-Manager");
    tick();
    EXPECT_TRUE(running(12));
}

TEST_F(WindowManagerTest, TheScreenSaverClosesWhatMayOnlyLiveWithoutItAndSaysNothing)
{
    startSession(stUser);
    TWindowSecurityItem browser = rule("firefox*", waAllow);
    browser.CloseOnScreensaver = true;
    rules({browser}, true);
    desktop.add(5, "/usr/lib/firefox-esr/firefox-esr", "Startseite");
    tick();
    EXPECT_TRUE(running(5));
    int blocks = 0;
    security.OnBlock = [&](TvnWindows &, const TvnWindowItem &) { ++blocks; };
    BroadcastBusMessage(bus::ScreenSaverStarted);
    EXPECT_FALSE(running(5));
    EXPECT_EQ(blocks, 0); // the full re-check is quiet
    BroadcastBusMessage(bus::ScreenSaverStopped);
    desktop.add(6, "/usr/lib/firefox-esr/firefox-esr", "Startseite");
    tick();
    EXPECT_TRUE(running(6));
}

TEST_F(WindowManagerTest, WhileAMediumIsBlockedEveryNewWindowEndsAlsoInASession)
{
    startSession(stPrepaid);
    rules({rule("*", waAllow)}, true);
    BroadcastBusMessage(bus::RemovableMediumBlocked);
    desktop.add(5, "/usr/bin/nautilus", "USB-Stick");
    tick();
    EXPECT_FALSE(running(5));
    BroadcastBusMessage(bus::RemovableMediumReleased);
    desktop.add(6, "/usr/bin/nautilus", "USB-Stick");
    tick();
    EXPECT_TRUE(running(6));
}

TEST_F(WindowManagerTest, AProgramThatIgnoresTheCloseRequestIsEndedAfterTheWaitWithoutBlocking)
{
    desktop.add(5, "/usr/bin/stubborn", "Stur");
    desktop.programs[5].obeysClose = false;
    desktop.add(6, "/usr/bin/locked-away", "Fremd");
    desktop.programs[6].obeysClose = false;
    desktop.programs[6].openable = false; // another account's program
    security.Ender().WaitMs = 200;
    std::vector<int> results;
    QElapsedTimer clock;
    clock.start();
    for (const auto &window : desktop.windows)
        security.Ender().KillProcess(TvnWindowItem::from(window), [&](int result) { results.push_back(result); });
    EXPECT_LT(clock.elapsed(), 100); // nothing waited
    EXPECT_EQ(results, std::vector<int>{0}); // the locked-away one: asked to close all the same, result 0
    EXPECT_EQ(std::count(desktop.closed.begin(), desktop.closed.end(), desktop.windows[1].handle), 2);
    EXPECT_TRUE(running(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(results[1], 2);
    EXPECT_EQ(desktop.terminated, std::vector<std::uint32_t>{5});
    EXPECT_FALSE(security.Ender().CheckTimer().isActive()); // no timer once nothing waits

    // A program that obeys ends within the wait: result 1, nothing forced.
    desktop.add(7, "/usr/bin/polite", "Höflich");
    security.Ender().KillProcess(TvnWindowItem::from(desktop.windows[2]), [&](int result) { results.push_back(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 3; }, 5000));
    EXPECT_EQ(results[2], 1);
    EXPECT_EQ(desktop.terminated.size(), 1U);
}

TEST(WindowTracking, DrivenByDesktopChangesTheLooksComeInBursts)
{
    FakeDesktop desktop;
    ProcessEnder ender(desktop);
    TvnWindows windows(desktop, ender);
    windows.setChangeDriven(true);
    windows.setActive(true);
    desktop.add(9, "/usr/bin/xterm", "Terminal");
    windows.Update(); // a new window: the burst goes on
    EXPECT_TRUE(windows.Timer().isActive());
    windows.Update(); // nothing new: it rests
    EXPECT_FALSE(windows.Timer().isActive());
    EXPECT_TRUE(windows.Active());
    windows.Poke();
    EXPECT_TRUE(windows.Timer().isActive());
    windows.setActive(false);
    windows.Poke();
    EXPECT_FALSE(windows.Timer().isActive()) << "off: a change does not wake it";
}

// What a session leaves running under the kiosk's account ends with it, windows or not.
TEST_F(WindowManagerTest, WhenASessionEndsEveryProgramItLeftRunningEndsWindowsOrNot)
{
    using platform::AccountProcess;
    // The kiosk is pid 1, started at mark 100 by the session script (pid 20, started at 50).
    const std::vector<AccountProcess> processes{
        {20, 1000, "quaylo-session", 50}, // started the kiosk: stays
        {30, 1000, "dbus-daemon", 60},    // the session's own, from before the kiosk: stays
        {1, 20, "quaylo", 100},           // the kiosk itself
        {40, 1, "quaylo-shutdown", 150},  // protected
        {45, 1, "qycontrol", 160},        // the kiosk's companion: stays
        {50, 30, "keylogger", 200},       // no window, left by the customer: ends
        {60, 1, "firefox-esr", 210},      // ends
        {70, 60, "plugin-container", 220} // ends
    };
    for (const AccountProcess &process : processes)
        desktop.programs.try_emplace(process.pid);
    security.Leftovers().setProcessList([&] { return processes; });
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(desktop.terminated, (std::vector<std::uint32_t>{50, 60, 70}));

    desktop.terminated.clear();
    security.Leftovers().setProcessList({});
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_TRUE(desktop.terminated.empty()) << "without a list (an administrator's kiosk) nothing ends";
}

// Run under an account of its own, the kiosk lists the customer's account, where neither it nor
// the programs that started it are: what started there after the kiosk ends.
TEST_F(WindowManagerTest, AKioskRunApartEndsWhatStartedInTheCustomersAccountAfterIt)
{
    using platform::AccountProcess;
    const std::vector<AccountProcess> customers{
        {20, 1000, "quaylo-session", 50}, // the session, from before the kiosk: stays
        {30, 20, "dbus-daemon", 60},
        {40, 20, "xterm", 120},           // ends
        {41, 40, "quaylo-shutdown", 130}, // protected
    };
    for (const AccountProcess &process : customers)
        desktop.programs.try_emplace(process.pid);
    security.Leftovers().setProcessList([&] { return customers; }, [] { return std::uint64_t{100}; });
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(desktop.terminated, std::vector<std::uint32_t>{40});
}
