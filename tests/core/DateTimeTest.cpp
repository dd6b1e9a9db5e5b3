#include "core/DateTime.h"

#include <gtest/gtest.h>

using namespace quaylo;

TEST(DateTime, DurationsShowAsClockTextCappedAtTheLastSecondOfADay)
{
    struct Case
    {
        TDateTime value;
        const char *expected;
    };
    const Case cases[] = {
        {0.0625, "01:30:00"},
        {0.0, "00:00:00"},
        {86399.0 / 86400.0, "23:59:59"},
        {1.0, "23:59:59"},
        {1.5, "23:59:59"},
        {-0.1, "00:00:00"},
        {(3600.0 + 61.0) / 86400.0, "01:01:01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(datetime::formatDuration(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(DateTime, CountsDaysFromTheEpochWithTheTimeAsFraction)
{
    const QDateTime noon(QDate(1900, 1, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(datetime::fromQDateTime(noon), 2.5);
    EXPECT_EQ(datetime::toQDateTime(2.5), noon);
    const QDateTime moment(QDate(2026, 12, 12), QTime(21, 15, 30, 250));
    EXPECT_EQ(datetime::toQDateTime(datetime::fromQDateTime(moment)), moment);
    EXPECT_FALSE(datetime::toQDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_DOUBLE_EQ(datetime::timeOfDay(45000.75), 0.75);
    EXPECT_EQ(datetime::toDuration(0.0625).count(), 90 * 60 * 1000);
    EXPECT_DOUBLE_EQ(datetime::fromDuration(std::chrono::minutes(90)), 0.0625);
}
