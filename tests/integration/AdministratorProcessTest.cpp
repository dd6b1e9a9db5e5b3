// The kiosk under the test run's X server with its shutdown helper and a stand-in companion
// program beside it, and a stand-in logind as the system bus: the administrator's way out and
// the companion's watchdog.

#include "KeyGrabs.h"
#include "KioskDesktop.h"
#include "StandInSystemService.h"

#include "core/Md5.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

namespace {

// The companion's exact title, as a pattern for xdotool.
const QString kCompanionTitle = QStringLiteral("^\\{6BC35704-7B30-4F09-8B49-20151EAF8E1D\\}$");

class AdministratorProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        ASSERT_TRUE(logind.start());
        // The kiosk looks for its helper and its companion in its own folder.
        QDir folder(dir.filePath(QStringLiteral("bin")));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        const QDir built = QFileInfo(QStringLiteral(QUAYLO_KIOSK_PATH)).dir();
        kioskPath = folder.filePath(QStringLiteral("quaylo"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUAYLO_KIOSK_PATH), kioskPath));
        // The copy still runs as from a build tree, taking the test's settings store and journal:
        // an installed kiosk would use the machine's own.
        QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.close();
        ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("Languages")), folder.filePath(QStringLiteral("Languages"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUAYLO_SHUTDOWN_PATH), folder.filePath(QStringLiteral("quaylo-shutdown"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUAYLO_COMPANION_PATH), folder.filePath(QStringLiteral("qycontrol"))));

        auto settings = desktop.settings();
        settings->setPaymentDevice(0);
        settings->setPassword(quaylo::md5Hex(QStringLiteral("Admin 1")));
        QProcessEnvironment environment = desktop.environment;
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           logind.environment.value(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")));
        kiosk.setProcessEnvironment(environment);
        kiosk.start(kioskPath, {});
        ASSERT_TRUE(kiosk.waitForStarted(5000));
        ASSERT_TRUE(desktop.waitForLogonScreen());
    }

    void TearDown() override
    {
        if (kiosk.state() != QProcess::NotRunning) {
            kiosk.terminate(); // its watchdog closes the companion as it ends
            if (!kiosk.waitForFinished(10000)) {
                kiosk.kill();
                kiosk.waitForFinished(5000);
            }
        }
        endProgramsStartedFrom(QFileInfo(kioskPath).path());
    }

    // The helper waits for a system end that the stand-in never brings, and both it and the
    // companion were started detached: they are ended here, found by the folder they came from.
    static void endProgramsStartedFrom(const QString &folder)
    {
        if (folder.isEmpty())
            return;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!isPid || !cmdline.open(QIODevice::ReadOnly))
                continue;
            if (QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0)).startsWith(folder + u'/'))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }

    // The processes of the windows with the companion's title.
    std::vector<qint64> companionPids() const
    {
        std::vector<qint64> pids;
        const QString windows = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), kCompanionTitle});
        for (const QString &window : windows.split(u'\n', Qt::SkipEmptyParts)) {
            const qint64 pid = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).toLongLong();
            if (pid > 0)
                pids.push_back(pid);
        }
        return pids;
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    StandInLogind logind;
    QString kioskPath;
    QProcess kiosk;
};

} // namespace

TEST_F(AdministratorProcess, TheWatchdogStartsTheCompanionAndStartsItAgainWhenItIsKilled)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return companionPids().size() == 1; }, 10000)) << "the companion was not started";
    const qint64 first = companionPids().front();
    ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
    QElapsedTimer sinceKill;
    sinceKill.start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto pids = companionPids();
        return pids.size() == 1 && pids.front() != first;
    }, 10000)) << "the companion was not started again";
    // Within about 2 s; the margin is for a loaded machine and the sanitizers.
    EXPECT_LT(sinceKill.elapsed(), 4000);
}

TEST_F(AdministratorProcess, TheRightPasswordWithRestartReachesLogindThroughTheHelper)
{
    ASSERT_TRUE(waitForKeyboardLock(desktop.display));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+F8")});
    ASSERT_TRUE(desktop.control(QStringLiteral("edPassword"))) << "the terminate dialog did not open";
    // On its round indicator: a radio button takes clicks on its indicator and caption only.
    const QRect restart = desktop.control(QStringLiteral("rbRestartComputer")).value_or(QRect(-1, -1, 0, 0));
    desktop.click(QPoint(restart.left() + 7, restart.center().y()));

    // A wrong password first: nothing happens.
    desktop.click(desktop.centreOf(QStringLiteral("edPassword")));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("admin 1")});
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(desktop.control(QStringLiteral("lbWrongPassword")));

    desktop.click(desktop.centreOf(QStringLiteral("edPassword")));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("End")});
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--repeat"), QStringLiteral("10"), QStringLiteral("BackSpace")});
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("  Admin 1 ")}); // blanks around it are trimmed
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return logind.calls().contains(QLatin1String("Reboot False")); }, 15000))
        << logind.calls().toStdString();
    EXPECT_EQ(logind.calls().count(QLatin1String("Reboot")), 1) << "the wrong password restarted it too";
    EXPECT_EQ(kiosk.state(), QProcess::Running) << "the kiosk waits for the system to end it";
}
