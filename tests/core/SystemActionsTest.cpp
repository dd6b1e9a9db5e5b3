#include "core/MessageBus.h"
#include "core/ProgramFiles.h"
#include "core/SystemActions.h"

#include "support/BusRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quaylo;

namespace {
struct Launch
{
    QString program;
    QStringList arguments;
};

class SystemActionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetShuttingDown(false);
        SetShutdownHelperLauncher([this](const QString &program, const QStringList &arguments) {
            launches.push_back({program, arguments});
            return helperStarts;
        });
    }
    void TearDown() override
    {
        SetShutdownHelperLauncher(nullptr);
        SetShuttingDown(false);
    }
    std::vector<Launch> launches;
    bool helperStarts = true;
};
} // namespace

TEST_F(SystemActionsTest, EachActionAsksAnnouncesAndStartsTheHelper)
{
    struct Case
    {
        void (*action)();
        std::uint32_t query;
        std::uint32_t announce;
        const char *letter;
    };
    const Case cases[] = {
        {ShutdownWindows, bus::QueryShutdown, bus::ShutdownNow, "s"},
        {RestartWindows, bus::QueryRestart, bus::RestartNow, "r"},
        {LogOffWindows, bus::QueryLogOff, bus::LogOffNow, "l"},
    };
    for (const Case &c : cases) {
        launches.clear();
        SetShuttingDown(false);
        bool shuttingDownWhenAnnounced = false;
        TvnMessageMonitor watcher;
        watcher.OnMessage = [&](TMessage &m) {
            if (m.Msg == c.announce)
                shuttingDownWhenAnnounced = ShuttingDown();
        };
        BusRecorder recorder;
        c.action();
        EXPECT_EQ(recorder.codes, (std::vector<std::uint32_t>{c.query, c.announce}));
        EXPECT_TRUE(shuttingDownWhenAnnounced);
        ASSERT_EQ(launches.size(), 1U);
        EXPECT_EQ(launches[0].program, ShutdownHelperPath());
        EXPECT_EQ(launches[0].arguments, (QStringList{QString::fromLatin1(c.letter), QStringLiteral("2000")}));
    }
}

TEST_F(SystemActionsTest, AVetoKeepsTheSystemRunning)
{
    TvnMessageMonitor veto;
    veto.OnMessage = [](TMessage &m) {
        if (m.Msg == bus::QueryShutdown)
            m.Result = 1;
    };
    BusRecorder recorder;
    ShutdownWindows();
    EXPECT_FALSE(ShuttingDown());
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(recorder.count(bus::ShutdownNow), 0U);
}

TEST_F(SystemActionsTest, NothingIsCommittedWhenTheHelperDoesNotStart)
{
    helperStarts = false;
    BusRecorder recorder;
    RestartWindows();
    EXPECT_EQ(launches.size(), 1U);
    EXPECT_FALSE(ShuttingDown());
    EXPECT_EQ(recorder.codes, (std::vector<std::uint32_t>{bus::QueryRestart}));

    // The real launcher finds no helper beside the test program.
    SetShutdownHelperLauncher(nullptr);
    RestartWindows();
    EXPECT_FALSE(ShuttingDown());
    EXPECT_EQ(recorder.count(bus::RestartNow), 0U);
}

TEST_F(SystemActionsTest, AnActionTheSystemRefusedIsUndoneAfterAWhile)
{
    SetSystemActionUndoMs(30);
    BusRecorder recorder;
    ShutdownWindows();
    EXPECT_TRUE(ShuttingDown());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(bus::SystemActionFailed), 0U);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count(bus::SystemActionFailed), 1U, 2000);
    EXPECT_FALSE(ShuttingDown());
    SetSystemActionUndoMs(60000);
}

TEST(SystemActions, TheHelperLiesBesideTheProgram)
{
    EXPECT_TRUE(ShutdownHelperPath().startsWith(QCoreApplication::applicationDirPath()));
#ifdef Q_OS_WIN
    EXPECT_TRUE(ShutdownHelperPath().endsWith(QStringLiteral("/Shutdown.exe"))) << ShutdownHelperPath().toStdString();
#else
    EXPECT_TRUE(ShutdownHelperPath().endsWith(QStringLiteral("/quaylo-shutdown")));
#endif
}

// A build tree keeps helpers and data beside the program, an installed tree below its prefix.
TEST(ProgramFiles, BesideTheProgramFirstThenTheInstalledTree)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/quaylo/Languages"))
                && root.mkpath(QStringLiteral("libexec/quaylo")));
    QFile(root.filePath(QStringLiteral("libexec/quaylo/quaylo-shutdown"))).open(QIODevice::WriteOnly);
    const QString bin = root.filePath(QStringLiteral("bin"));

    EXPECT_EQ(ProgramDataFolder(bin, QStringLiteral("Languages")), root.filePath(QStringLiteral("share/quaylo/Languages")));
    EXPECT_EQ(ProgramHelperFile(bin, QStringLiteral("quaylo-shutdown")), root.filePath(QStringLiteral("libexec/quaylo/quaylo-shutdown")));
    // Found nowhere: beside the program, where a build tree would put it.
    EXPECT_EQ(ProgramDataFolder(bin, QStringLiteral("Terms")), root.filePath(QStringLiteral("bin/Terms")));

    ASSERT_TRUE(root.mkpath(QStringLiteral("bin/Languages")));
    QFile(root.filePath(QStringLiteral("bin/quaylo-shutdown"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(ProgramDataFolder(bin, QStringLiteral("Languages")), root.filePath(QStringLiteral("bin/Languages")));
    EXPECT_EQ(ProgramHelperFile(bin, QStringLiteral("quaylo-shutdown")), root.filePath(QStringLiteral("bin/quaylo-shutdown")));
}
