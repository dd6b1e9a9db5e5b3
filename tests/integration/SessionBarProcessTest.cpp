// The session bar of a real kiosk under the test run's X server, against the server simulator:
// the bar comes with a session, stays above a foreign program's window, logs out, and goes with
// the session; the session manager's SIGTERM ends the kiosk cleanly.

#include "KioskDesktop.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kBarTitle = QStringLiteral("{BB0EAA46-9272-4FD7-932C-25D42518817A}");
const QString kLogonTitle = QString::fromLatin1(quaylo::kLogonWindowTitle);

class SessionBarProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        desktop.settings()->setPaymentDevice(0);
        desktop.environment.insert(QStringLiteral("QUAYLO_JOURNAL"), dir.filePath(QStringLiteral("journal.db")));
        desktop.environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("200"));
        ASSERT_TRUE(QFile::exists(desktop.writeProfile(
            "<Skin><TerminalPage><ShowSessionCostInfo>True</ShowSessionCostInfo>"
            "<ShowLogoutButton>True</ShowLogoutButton></TerminalPage></Skin>")));
        kiosk.setProcessEnvironment(desktop.environment);
        kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
        ASSERT_TRUE(kiosk.waitForStarted(5000));
        ASSERT_TRUE(sim.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:7469"), QStringLiteral("--profile"),
                               dir.filePath(QStringLiteral("profile.xml"))}));
        ASSERT_TRUE(sim.waitFor(event("listening"))) << "port 7469 is taken";
        ASSERT_TRUE(sim.waitFor(command("cmdMervaneXML"), 20000));
        ASSERT_TRUE(desktop.control(QStringLiteral("btnCreateNewCode"))) << "the logon screen's main page is not shown";
    }

    void TearDown() override
    {
        if (HasFailure() && kiosk.state() != QProcess::NotRunning)
            std::fprintf(stderr, "kiosk: %s\n", kiosk.readAllStandardError().constData());
        for (QProcess *process : {&kiosk, &foreign}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    QProcess kiosk;
    QProcess foreign;
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
};

} // namespace

TEST_F(SessionBarProcess, TheBarComesWithASessionStaysOnTopLogsOutAndGoes)
{
    sim.write("session prepaid");
    sim.write("cost timeSeconds=600 restCredit=5");
    const auto bar = desktop.control(QStringLiteral("TfrmMain"));
    ASSERT_TRUE(bar) << "the bar did not appear";
    const QStringList size = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(u' ');
    EXPECT_EQ(bar->topLeft(), QPoint(size.value(0).toInt() - bar->width() - 40, 50));
    EXPECT_FALSE(desktop.shows(QStringLiteral("btnCreateNewCode"))); // the logon screen is gone

    // A program's window mapped over the bar afterwards ends below it.
    foreign.setProcessEnvironment(desktop.environment);
    foreign.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+%1+30").arg(bar->x()),
                                               QStringLiteral("-title"), QStringLiteral("foreign"), QStringLiteral("a browser")});
    ASSERT_TRUE(foreign.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.stackingOrder().contains(QStringLiteral("foreign")); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList order = desktop.stackingOrder();
            return order.indexOf(kBarTitle) >= 0 && order.indexOf(kBarTitle) < order.indexOf(QStringLiteral("foreign"));
        },
        5000))
        << qPrintable(desktop.stackingOrder().join(u'\n'));

    // Log out, and say yes.
    desktop.click(desktop.centreOf(QStringLiteral("btnLogOut")));
    ASSERT_TRUE(desktop.control(QStringLiteral("btnYes"))) << "no question";
    desktop.click(desktop.centreOf(QStringLiteral("btnYes")));
    const auto logout = sim.waitFor(command("cmdLog"), 10000);
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->value(QStringLiteral("sessionType")).toString(), QStringLiteral("stNone"));

    // The server ends the session: the bar goes, the logon screen is back above the program (or
    // the window manager has ended it meanwhile, as it does with foreign programs between sessions).
    sim.write("session none");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.shows(QStringLiteral("TfrmMain")); }, 5000));
    ASSERT_TRUE(desktop.control(QStringLiteral("btnCreateNewCode")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList order = desktop.stackingOrder();
            const qsizetype foreignAt = order.indexOf(QStringLiteral("foreign"));
            return order.indexOf(kLogonTitle) >= 0 && (foreignAt < 0 || order.indexOf(kLogonTitle) < foreignAt);
        },
        5000))
        << qPrintable(desktop.stackingOrder().join(u'\n'));
}

TEST_F(SessionBarProcess, TheSessionManagersSignalEndsTheKioskCleanly)
{
    kiosk.terminate(); // SIGTERM
    ASSERT_TRUE(kiosk.waitForFinished(10000));
    EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kiosk.exitCode(), 0);
    EXPECT_TRUE(kiosk.readAllStandardError().contains("the operating system ends the session"));
    ASSERT_TRUE(sim.waitFor(event("disconnected"), 10000)); // the link closed
    // The journal is whole: its tool reads it.
    QProcess journal;
    journal.setProcessEnvironment(desktop.environment);
    journal.start(QStringLiteral(QUAYLO_JOURNAL_PATH), {});
    ASSERT_TRUE(journal.waitForFinished(10000));
    EXPECT_EQ(journal.exitCode(), 0) << journal.readAllStandardError().toStdString();
}
