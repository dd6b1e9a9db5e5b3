#include "core/Currency.h"
#include "core/CurrencyFormat.h"
#include "core/RegionalSettings.h"

#include <gtest/gtest.h>

#include <limits>

using quaylo::BuildCurrencyMask;
using quaylo::Currency;
using quaylo::formatAmount;
using quaylo::RegionalSettings;

namespace {
Currency raw(std::int64_t value)
{
    return Currency::fromRaw(value);
}
} // namespace

TEST(Currency, SumsAreExactAndSaturateAtTheEnds)
{
    EXPECT_EQ(raw(20000) + raw(5000), raw(25000));
    EXPECT_EQ(raw(1) - raw(3), raw(-2));
    const auto max = std::numeric_limits<std::int64_t>::max();
    const auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(raw(max) + raw(1), raw(max));
    EXPECT_EQ(raw(min) - raw(1), raw(min));
    EXPECT_EQ(-raw(min), raw(max));
}

TEST(Currency, ProductsAndQuotientsRoundHalfToEven)
{
    struct Case
    {
        Currency result;
        std::int64_t expected;
    };
    const Case cases[] = {
        {raw(15000) * raw(3), 4},        // 1.5 * 0.0003 = 0.00045 -> 0.0004 (even)
        {raw(15000) * raw(5), 8},        // 0.00075 -> 0.0008 (even)
        {raw(-15000) * raw(3), -4},      // halves are symmetric around zero
        {raw(10000) * raw(12345), 12345},
        {raw(10000) / 3, 3333},
        {raw(5) / 2, 2},                 // 2.5 -> 2
        {raw(7) / 2, 4},                 // 3.5 -> 4
        {raw(-7) / 2, -4},
        {raw(10000) / raw(30000), 3333}, // 1 / 3
        {raw(20000) / raw(-40000), -5000},
        {raw(25000) * 3, 75000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result.raw(), c.expected);
}

TEST(Currency, DivisionByZeroSaturatesInsteadOfCrashing)
{
    EXPECT_EQ((raw(5) / 0).raw(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ((raw(-5) / raw(0)).raw(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ((raw(0) / 0).raw(), 0);
}

TEST(Currency, ReadsDecimalTextExactly)
{
    struct Case
    {
        const char16_t *text;
        char16_t separator;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {u"5", u'.', 50000},
        {u"0.5", u'.', 5000},
        {u"0,5", u',', 5000},
        {u" 2.50 ", u'.', 25000},
        {u"-1.25", u'.', -12500},
        {u"+3", u'.', 30000},
        {u".5", u'.', 5000},
        {u"0.1", u'.', 1000},
        {u"1.00005", u'.', 10000},   // half to even
        {u"1.00015", u'.', 10002},
        {u"1.000051", u'.', 10001},
        {u"1e2", u'.', 1000000},
        {u"2.5E-1", u'.', 2500},
        {u"922337203685477.5807", u'.', std::numeric_limits<std::int64_t>::max()},
        {u"922337203685477.5808", u'.', std::nullopt},
        {u"0,5", u'.', std::nullopt},  // wrong separator
        {u"", u'.', std::nullopt},
        {u"abc", u'.', std::nullopt},
        {u"1.2.3", u'.', std::nullopt},
        {u"1e", u'.', std::nullopt},
        {u"-", u'.', std::nullopt},
        {u"1e999", u'.', std::nullopt},
    };
    for (const Case &c : cases) {
        const auto value = Currency::fromText(QStringView(c.text), QChar(c.separator));
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(value->raw(), *c.expected);
        }
    }
}

TEST(Currency, FromDoubleRoundsHalfToEvenAndToStringKeepsTwoDecimals)
{
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0); // 0.5 ten-thousandths, nearest representable
    EXPECT_EQ(Currency::fromDouble(2.5).raw(), 25000);
    EXPECT_EQ(Currency::fromDouble(1e300).raw(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(raw(25000).toString(), QStringLiteral("2.50"));
    EXPECT_EQ(raw(-125).toString(), QStringLiteral("-0.0125"));
    EXPECT_EQ(raw(0).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(raw(std::numeric_limits<std::int64_t>::min()).toString(), QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, AmountsReadAndShownUseTheProgramsRegionalSeparator)
{
    const RegionalSettings before = RegionalSettings::current();
    RegionalSettings german;
    german.decimalSeparator = u',';
    RegionalSettings::setCurrent(german);
    EXPECT_EQ(Currency::fromText(u"0,5"), Currency::fromRaw(5000));
    EXPECT_FALSE(Currency::fromText(u"0.5"));
    EXPECT_EQ(formatAmount(Currency::fromRaw(25000), BuildCurrencyMask(QStringLiteral("EUR"), 2, 1)), QStringLiteral("2,50 EUR"));
    RegionalSettings::setCurrent(before);
    EXPECT_EQ(formatAmount(Currency::fromRaw(25000), BuildCurrencyMask(QStringLiteral("EUR"), 2, 1)),
              QStringLiteral("2") + before.decimalSeparator + QStringLiteral("50 EUR"));
}
