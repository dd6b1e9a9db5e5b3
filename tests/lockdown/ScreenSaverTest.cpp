#include "core/SystemActions.h"
#include "lockdown/TvnScreenSaver.h"

#include "support/BusRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

using namespace quaylo;

// On its own clock: the test moves the time and looks as the timer would.
TEST(ScreenSaver, StartsAfterTheIdleTimeAndEndsOnActivity)
{
    TvnScreenSaver saver;
    qint64 now = 1000;
    saver.Clock = [&now] { return now; };
    saver.setIdleTime(40);
    saver.setInterval(1000);
    int starts = 0, ends = 0;
    saver.OnStart = [&](TvnScreenSaver &) { ++starts; };
    saver.OnEnd = [&](TvnScreenSaver &) { ++ends; };
    BusRecorder bus;
    saver.setEnabled(true);
    now += 39;
    saver.Tick();
    EXPECT_FALSE(saver.Running());
    now += 1;
    saver.Tick();
    ASSERT_TRUE(saver.Running());
    EXPECT_EQ(bus.codes, (std::vector<std::uint32_t>{bus::ScreenSaverStarted}));
    EXPECT_EQ(starts, 1);
    // Enabled again while it runs (a profile applied): it goes on and does not start twice.
    saver.setEnabled(true);
    now += 100;
    saver.Tick();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(saver.Running());

    saver.Reset(); // a key press
    EXPECT_FALSE(saver.Running());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(bus.count(bus::ScreenSaverStopped), 1U);
    // The wait starts again, from the key press.
    now += 39;
    saver.Tick();
    EXPECT_FALSE(saver.Running());
    now += 1;
    saver.Tick();
    EXPECT_TRUE(saver.Running());
    EXPECT_EQ(starts, 2);

    // Disabled: it ends and stays off.
    saver.setEnabled(false);
    EXPECT_FALSE(saver.Running());
    now += 1000;
    saver.Tick();
    EXPECT_FALSE(saver.Running());
    EXPECT_EQ(bus.count(bus::ScreenSaverStarted), 2U);
}

TEST(ScreenSaver, ActivityKeepsItFromStarting)
{
    TvnScreenSaver saver;
    qint64 now = 0;
    saver.Clock = [&now] { return now; };
    saver.setIdleTime(150); // longer than the pauses between the key presses, shorter than all of them
    saver.setEnabled(true);
    for (int i = 0; i < 8; ++i) {
        now += 50;
        saver.Tick(); // the timer may fire at any time between
        saver.Reset();
    }
    now += 149;
    saver.Tick();
    EXPECT_FALSE(saver.Running());
    now += 1;
    saver.Tick();
    EXPECT_TRUE(saver.Running()); // without them it starts
}

// On the real clock: activity during the wait does not touch the timer; when it fires early, it
// waits for the rest, and the screen saver still starts.
TEST(ScreenSaver, ItsTimerWaitsForTheRestAfterActivity)
{
    TvnScreenSaver saver;
    saver.setIdleTime(100);
    saver.setEnabled(true);
    QTest::qWait(50);
    saver.Reset();
    QElapsedTimer sinceActivity;
    sinceActivity.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.Running(); }, 5000));
    EXPECT_GE(sinceActivity.elapsed(), 99);
}

namespace {

// Counts the timer events the main thread delivers while it exists.
class TimerEventCounter : public QObject
{
public:
    TimerEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST(ScreenSaver, WithNothingToShowItWakesNobodyWhileItRuns)
{
    TvnScreenSaver saver;
    saver.setIdleTime(10);
    saver.setInterval(20);
    saver.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.Running(); }, 5000));
    TimerEventCounter timers;
    QTest::qWait(400);
    EXPECT_LE(timers.count, 2) << "a timer runs with nothing to do";
    EXPECT_TRUE(saver.Running());
}

TEST(ScreenSaver, StepsThroughItsPagesAndMayLetTheSystemSaverStart)
{
    TvnScreenSaver saver;
    saver.setIdleTime(10);
    saver.setInterval(20);
    saver.NavigateUrls = {QStringLiteral("a"), QStringLiteral("b")};
    saver.SystemScreensaver = true;
    saver.HideMouse = true;
    std::vector<QString> visited;
    std::vector<bool> pointer;
    saver.OnNavigate = [&](TvnScreenSaver &, const QString &url) { visited.push_back(url); };
    saver.OnPointerVisibility = [&](bool visible) { pointer.push_back(visible); };
    saver.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visited.size() >= 3; }, 5000));
    EXPECT_EQ((std::vector<QString>(visited.begin(), visited.begin() + 3)),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(SystemScreensaverAllowed());
    saver.Reset();
    EXPECT_FALSE(SystemScreensaverAllowed());
    EXPECT_EQ(pointer, (std::vector<bool>{false, true}));
}
