#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace quaylo {

// Money: a signed count of ten-thousandths of the currency unit. Sums are exact (saturating at
// the ends of the range instead of wrapping); products and quotients are rounded to the nearest
// ten-thousandth, halves to the even neighbour.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units * Scale); }
    // Rounds half to even; NaN gives 0, values beyond the range saturate.
    static Currency fromDouble(double value);
    // Decimal text with the given decimal separator (blanks around it allowed, optional sign and
    // exponent); nothing when the text is no number or out of range.
    static std::optional<Currency> fromText(QStringView text, QChar decimalSeparator);
    // The same with the system's regional decimal separator.
    static std::optional<Currency> fromText(QStringView text);

    constexpr std::int64_t raw() const { return m_value; }
    double toDouble() const { return static_cast<double>(m_value) / Scale; }
    // Plain decimal text with '.' and at least two decimals ("2.50", "-0.0125"), for logs and JSON.
    QString toString() const;

    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator-(Currency a);
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t factor);
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, std::int64_t divisor);
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(std::int64_t raw) : m_value(raw) {}
    std::int64_t m_value = 0;
};

} // namespace quaylo
