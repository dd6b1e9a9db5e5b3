#include "core/Currency.h"

#include "core/RegionalSettings.h"

#include <cmath>
#include <limits>

namespace quaylo {

namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturate(Wide value)
{
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<std::int64_t>(value);
}

// num / den rounded to the nearest integer, halves to even.
Wide divideHalfEven(Wide num, Wide den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Wide quotient = num / den;
    Wide remainder = num % den;
    if (remainder == 0)
        return quotient;
    Wide twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > den || (twice == den && (quotient % 2) != 0))
        quotient += num < 0 ? -1 : 1;
    return quotient;
}

Wide powerOfTen(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (std::isnan(value))
        return {};
    const double scaled = std::nearbyint(value * Scale); // default rounding: halves to even
    if (scaled >= 9.2233720368547758e18)
        return Currency(kMax);
    if (scaled <= -9.2233720368547758e18)
        return Currency(kMin);
    return Currency(static_cast<std::int64_t>(scaled));
}

std::optional<Currency> Currency::fromText(QStringView text, QChar decimalSeparator)
{
    // Exact decimal parsing: the text's digits are kept as an integer and scaled once, so "0.1"
    // is exactly 1000 ten-thousandths, never a binary approximation.
    constexpr int kMaxDigits = 30;
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    Wide mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (mantissa == 0 && c == u'0') {
                if (inFraction)
                    ++fractionDigits;
                continue;
            }
            if (++digits > kMaxDigits)
                return std::nullopt;
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            if (inFraction)
                ++fractionDigits;
        } else if (c == decimalSeparator && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    int exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        if (i >= text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!c.isDigit() || c.unicode() >= 128)
                return std::nullopt;
            exponent = exponent * 10 + (c.unicode() - u'0');
            if (exponent > 400)
                return std::nullopt;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    const int shift = 4 + exponent - fractionDigits; // value * 10^4 = mantissa * 10^shift
    Wide scaled;
    if (mantissa == 0) {
        scaled = 0;
    } else if (shift >= 0) {
        if (digits + shift > 19)
            return std::nullopt;
        scaled = mantissa * powerOfTen(shift);
    } else {
        scaled = -shift > kMaxDigits ? 0 : divideHalfEven(mantissa, powerOfTen(-shift));
    }
    if (negative)
        scaled = -scaled;
    if (scaled > kMax || scaled < kMin)
        return std::nullopt;
    return Currency(static_cast<std::int64_t>(scaled));
}

std::optional<Currency> Currency::fromText(QStringView text)
{
    return fromText(text, RegionalSettings::current().decimalSeparator);
}

QString Currency::toString() const
{
    const Wide value = m_value;
    const Wide magnitude = value < 0 ? -value : value;
    const auto units = static_cast<unsigned long long>(magnitude / Scale);
    auto fraction = static_cast<int>(magnitude % Scale);
    int decimals = 4;
    while (decimals > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(units)
        .arg(fraction, decimals, 10, QChar(u'0'));
}

Currency operator+(Currency a, Currency b)
{
    return Currency(saturate(Wide(a.m_value) + b.m_value));
}

Currency operator-(Currency a, Currency b)
{
    return Currency(saturate(Wide(a.m_value) - b.m_value));
}

Currency operator-(Currency a)
{
    return Currency(saturate(-Wide(a.m_value)));
}

Currency operator*(Currency a, Currency b)
{
    return Currency(saturate(divideHalfEven(Wide(a.m_value) * b.m_value, Currency::Scale)));
}

Currency operator*(Currency a, std::int64_t factor)
{
    return Currency(saturate(Wide(a.m_value) * factor));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_value == 0)
        return Currency(a.m_value < 0 ? kMin : (a.m_value > 0 ? kMax : 0));
    return Currency(saturate(divideHalfEven(Wide(a.m_value) * Currency::Scale, b.m_value)));
}

Currency operator/(Currency a, std::int64_t divisor)
{
    if (divisor == 0)
        return Currency(a.m_value < 0 ? kMin : (a.m_value > 0 ? kMax : 0));
    return Currency(saturate(divideHalfEven(a.m_value, divisor)));
}

} // namespace quaylo
