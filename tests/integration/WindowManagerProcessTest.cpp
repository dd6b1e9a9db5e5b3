// The kiosk's window manager under the test run's X server: a foreign program started beside the
// logon screen is ended; during a session a profile rule lets it stay.

#include "KioskDesktop.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Beside the logon screen no foreign window lasts, titled or not, and not one that keeps out of
// every window manager's care (override-redirect) over the whole screen.
TEST(WindowManagerProcess, EveryForeignWindowEndsBesideTheLogonScreenTitledOrNot)
{
    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    if (!desktop.available())
        GTEST_SKIP() << "no X server (scripts/test starts one)";
    desktop.settings()->setPaymentDevice(0);
    QProcess kiosk;
    kiosk.setProcessEnvironment(desktop.environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    // The programs are started only once the logon screen is up, since that is the state under
    // test.
    ASSERT_TRUE(desktop.waitForLogonScreen());

    struct Foreign
    {
        const char *what;
        QString program;
        QStringList arguments;
    };
    // Covers a window with a title, one without, and one that the X server shows without asking
    // the window manager. The last must be found some other way than by its request to be shown.
    const Foreign table[] = {
        {"titled", QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("foreign"), QStringLiteral("hello")}},
        {"untitled", QStringLiteral(QUAYLO_FOREIGN_WINDOW_PATH), {}},
        {"untitled override-redirect over the whole screen", QStringLiteral(QUAYLO_FOREIGN_WINDOW_PATH),
         {QStringLiteral("--override-redirect")}},
    };
    for (const Foreign &foreign : table) {
        // A new process for each row, so no state or exit result carries over.
        QProcess program;
        program.setProcessEnvironment(desktop.environment);
        program.start(foreign.program, foreign.arguments);
        ASSERT_TRUE(program.waitForStarted(5000)) << foreign.what;
        // EXPECT, so that a surviving window does not stop the later rows or the clean-up.
        EXPECT_TRUE(program.waitForFinished(3000)) << foreign.what << ": still there after 3 s";
        // A survivor is removed here, or its window would still be on the screen during the next
        // row.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    kiosk.kill();
    kiosk.waitForFinished(5000);
}

// Starts the same program twice under one profile, before and during a session, so only the
// session can explain the different outcome.
TEST(WindowManagerProcess, ForeignProgramsEndBeforeASessionAndStayWhenTheProfileAllowsThem)
{
    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    if (!desktop.available())
        GTEST_SKIP() << "no X server (scripts/test starts one)";
    desktop.settings()->setPaymentDevice(0);
    // The kiosk starts before the simulator listens and has to connect later; a small value keeps
    // that wait short.
    desktop.environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("200"));
    // Everything is refused by default and one rule names xmessage with any caption and class. If
    // it stays, it is therefore this rule's doing.
    ASSERT_TRUE(QFile::exists(desktop.writeProfile(
        "<Security><WindowManager enabled=\"True\"><AllowDefault>False</AllowDefault>"
        "<Window><Action>2</Action><FileName>xmessage</FileName><Caption>*</Caption><ClassName>*</ClassName></Window>"
        "</WindowManager></Security>")));
    QProcess kiosk;
    kiosk.setProcessEnvironment(desktop.environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
    // The port is fixed because it is the kiosk's default ServerPort, and this test sets no other.
    ASSERT_TRUE(sim.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:7469"), QStringLiteral("--profile"),
                           dir.filePath(QStringLiteral("profile.xml"))}));
    ASSERT_TRUE(sim.waitFor(event("listening"))) << "port 7469 is taken";
    // Allows 20 s, as the kiosk must first find the simulator. The program is tried only after
    // this exchange.
    ASSERT_TRUE(sim.waitFor(command("cmdMervaneXML"), 20000));
    ASSERT_TRUE(desktop.control(QStringLiteral("btnCreateNewCode")));

    // Tells whether the program ended by itself within the given time. The process belongs to the
    // caller, who can still examine and kill it afterwards.
    const auto runFor = [&](QProcess &program, int ms) {
        program.setProcessEnvironment(desktop.environment);
        program.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("foreign"), QStringLiteral("hello")});
        EXPECT_TRUE(program.waitForStarted(5000));
        return program.waitForFinished(ms);
    };
    QProcess before;
    EXPECT_TRUE(runFor(before, 2000)) << "the program beside the logon screen was not ended within 2 s";

    sim.write("session prepaid");
    // The main window shows that the session has begun; a program started earlier could still be
    // met by the logon screen's rule.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shows(QStringLiteral("TfrmMain")); }, 5000));
    QProcess during;
    EXPECT_FALSE(runFor(during, 1500)) << "the profile allows it during a session";
    // waitForFinished() is also false for a program that never started, so the state is checked as
    // well.
    EXPECT_EQ(during.state(), QProcess::Running);
    during.kill();
    during.waitForFinished(5000);
    kiosk.kill();
    kiosk.waitForFinished(5000);
}
