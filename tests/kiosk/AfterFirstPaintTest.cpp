/*
 * Checks that a callback tied to a window runs a single time: after the window's first paint when
 * it is shown, or after a set latest delay when it never is. An event filter on the window notes
 * each paint, and the callback copies that note, so the test can tell which came first.
 */
#include "kiosk/windows/AfterFirstPaint.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace quaylo;

TEST(AfterFirstPaint, RunsOnceAfterTheWindowPaintedOrAtTheLatestWithoutAPaint)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("inside")));
    int runs = 0;
    bool paintedFirst = false;
    bool painted = false;
    struct PaintSpy : QObject
    {
        bool *painted;
        explicit PaintSpy(bool *flag) : painted(flag) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            // False lets the event go on to the window, which still has to paint itself.
            return false;
        }
    } spy(&painted);
    window.installEventFilter(&spy);
    AfterFirstPaint after(window, [&] {
        ++runs;
        paintedFirst = painted;
    });
    after.setLatest(60000); // only the paint may trigger it here
    QTest::qWait(10);
    EXPECT_EQ(runs, 0) << "nothing before the window shows";
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
    EXPECT_TRUE(paintedFirst);
    // Cleared so that the next wait proves a second paint before the count is checked again.
    painted = false;
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted; }, 5000));
    QTest::qWait(10);
    EXPECT_EQ(runs, 1) << "only the first paint counts";

    QWidget never; // a display that never shows it
    int late = 0;
    AfterFirstPaint fallback(never, [&] { ++late; });
    fallback.setLatest(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return late == 1; }, 5000));
}
