#include "lockdown/TvnAlarms.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace quaylo;

namespace {

// 2026-12-14 is a Monday.
QDateTime at(int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, ms));
}

TTime timeOf(int hour, int minute, int second = 0)
{
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace

TEST(Alarms, EachFiresOnceOnItsDaysAndALateTickStillFiresIt)
{
    struct Case
    {
        const char *what;
        TWeekDays days;
        std::vector<QDateTime> ticks;
        int fired;
    };
    const TWeekDays monday = weekDaySet(wdMonday);
    const Case cases[] = {
        {"every tick within its second", monday, {at(14, 22, 0, 0, 0), at(14, 22, 0, 0, 500), at(14, 22, 0, 1, 0)}, 1},
        {"not on another weekday", weekDaySet(wdTuesday), {at(14, 22, 0, 0), at(14, 22, 0, 1)}, 0},
        {"a stall of 3 s", monday, {at(14, 21, 59, 59), at(14, 22, 0, 3)}, 1},
        {"a stall beyond the grace", monday, {at(14, 21, 59, 59), at(14, 22, 1, 30)}, 0},
        {"before its time", monday, {at(14, 21, 59, 59, 999)}, 0},
        {"once per day, again the next week", monday, {at(14, 22, 0, 0), at(14, 22, 0, 30), at(21, 22, 0, 0)}, 2},
    };
    for (const Case &c : cases) {
        TvnAlarms alarms;
        QDateTime now;
        alarms.Now = [&] { return now; };
        int fired = 0;
        alarms.OnAlarm = [&](TvnAlarms &, const TvnAlarmItem &alarm) {
            EXPECT_EQ(alarm.ActionName, QStringLiteral("ShutdownWindows"));
            ++fired;
        };
        alarms.Add(0, QStringLiteral("ShutdownWindows"), c.days, timeOf(22, 0));
        for (const QDateTime &tick : c.ticks) {
            now = tick;
            alarms.Check();
        }
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

TEST(Alarms, JustBeforeMidnightAndAListEmptiedFiresNothingMore)
{
    TvnAlarms alarms;
    QDateTime now = at(14, 0, 0, 20); // Monday, 20 s after midnight
    alarms.Now = [&] { return now; };
    std::vector<QString> fired;
    alarms.OnAlarm = [&](TvnAlarms &, const TvnAlarmItem &alarm) { fired.push_back(alarm.ActionName); };
    alarms.Add(0, QStringLiteral("Sunday late"), weekDaySet(wdSunday), timeOf(23, 59, 50));
    alarms.Add(0, QStringLiteral("Monday early"), weekDaySet(wdMonday), timeOf(0, 0, 10));
    alarms.Check();
    EXPECT_EQ(fired, (std::vector<QString>{QStringLiteral("Monday early"), QStringLiteral("Sunday late")})); // last first
    alarms.Clear();
    EXPECT_FALSE(alarms.Timer().isActive());
    now = at(21, 0, 0, 10);
    alarms.Check();
    EXPECT_EQ(fired.size(), 2U);

    alarms.setActive(true);
    EXPECT_FALSE(alarms.Timer().isActive()); // nothing to watch
    alarms.Add(0, QStringLiteral("x"), weekDaySet(wdMonday), timeOf(1, 0));
    EXPECT_TRUE(alarms.Timer().isActive());
    alarms.setActive(false);
    EXPECT_FALSE(alarms.Timer().isActive());
}

TEST(Alarms, DaysThatSkipOrRepeatAnHourFireEachAlarmOnce)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case
    {
        const char *what;
        QDate day;
        TTime time;
        QTime firesAt; // on the local clock, at the first tick due
    };
    const Case cases[] = {
        {"clocks go forward, a time in the skipped hour", QDate(2026, 3, 29), timeOf(2, 30), QTime(3, 30)},
        {"clocks go forward, a time after it", QDate(2026, 3, 29), timeOf(22, 0), QTime(22, 0)},
        {"clocks go back, a time in the repeated hour", QDate(2026, 10, 25), timeOf(2, 30), QTime(2, 30)},
        {"clocks go back, a time after it", QDate(2026, 10, 25), timeOf(23, 59, 30), QTime(23, 59, 40)},
    };
    for (const Case &c : cases) {
        TvnAlarms alarms;
        QDateTime now;
        alarms.Now = [&] { return now; };
        int fired = 0;
        QTime firedAt;
        alarms.OnAlarm = [&](TvnAlarms &, const TvnAlarmItem &) {
            ++fired;
            firedAt = now.time();
        };
        alarms.Add(0, QStringLiteral("RestartWindows"), weekDaySet(wdSunday), c.time);
        // A tick every 20 s of real time over the whole day, as the local clock shows it.
        const QDateTime start(c.day, QTime(0, 0), berlin);
        const QDateTime end(c.day.addDays(1), QTime(0, 0), berlin);
        for (now = start; now < end; now = now.addSecs(20))
            alarms.Check();
        EXPECT_EQ(fired, 1) << c.what;
        EXPECT_EQ(firedAt.toString(), c.firesAt.toString()) << c.what;
    }
}
