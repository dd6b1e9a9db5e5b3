#include "core/DateTime.h"
#include "core/RegionalSettings.h"

#include <gtest/gtest.h>

#include <QTime>

#include <optional>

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

TEST(RegionalTimes, ReadAsTheFormatParserReadsThem)
{
    // The long format first, then the short forms: what every stored time was read with.
    const auto byFormats = [](const RegionalSettings &regional, const QString &text) -> std::optional<int> {
        for (const QString &format : {regional.longTimeFormat, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
            const QTime time = QTime::fromString(text.trimmed(), format);
            if (time.isValid())
                return time.msecsSinceStartOfDay() / 1000;
        }
        return std::nullopt;
    };
    const char *texts[] = {"22:30:15", "9:05", "09:05:00", " 7:00:00 ", "0:00", "23:59:59", "24:00:00", "9:5", "1:2:3",
                           "12:60", "123:00", "7:00:5", "07:00:00:00", "9:05:7", "", ":", "12:", "7:00 PM",
                           "07.00.00", "0:00:60"};
    const RegionalSettings formats[] = {{u'.', QStringLiteral("HH:mm:ss")}, {u'.', QStringLiteral("h:mm:ss AP")},
                                        {u',', QStringLiteral("H.mm.ss")}};
    for (const RegionalSettings &regional : formats) {
        for (const char *text : texts) {
            const auto read = regional.parseTime(QString::fromLatin1(text));
            const auto expected = byFormats(regional, QString::fromLatin1(text));
            ASSERT_EQ(read.has_value(), expected.has_value()) << text << " with " << qPrintable(regional.longTimeFormat);
            if (read) {
                EXPECT_EQ(qRound(*read * 86400), *expected) << text;
            }
        }
    }
    EXPECT_EQ(qRound(*RegionalSettings().parseTime(QStringLiteral("22:30:15")) * 86400), 81015);
}
