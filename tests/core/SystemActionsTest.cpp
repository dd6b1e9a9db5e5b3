#include "core/MessageBus.h"
#include "core/SystemActions.h"

#include "support/BusRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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
        });
    }
    void TearDown() override
    {
        SetShutdownHelperLauncher(nullptr);
        SetShuttingDown(false);
    }
    std::vector<Launch> launches;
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

TEST(SystemActions, TheHelperLiesBesideTheProgram)
{
    EXPECT_TRUE(ShutdownHelperPath().startsWith(QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(ShutdownHelperPath().endsWith(QStringLiteral("quaylo-shutdown")));
}
