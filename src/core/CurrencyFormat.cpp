#include "core/CurrencyFormat.h"

#include "core/RegionalSettings.h"

namespace quaylo {

namespace {

bool needsQuoting(const QString &symbol)
{
    for (const QChar c : symbol) {
        if (c == u'0' || c == u'#' || c == u'.' || c == u',' || c == u';' || c == u'"' || c == u'\'')
            return true;
    }
    return symbol.contains(QLatin1String("E+"), Qt::CaseInsensitive)
        || symbol.contains(QLatin1String("E-"), Qt::CaseInsensitive);
}

QString maskLiteral(const QString &symbol)
{
    if (!needsQuoting(symbol))
        return symbol;
    const QChar quote = symbol.contains(u'"') ? QChar(u'\'') : QChar(u'"');
    QString cleaned = symbol;
    cleaned.remove(quote); // a symbol holding both quote kinds loses one of them
    return quote + cleaned + quote;
}

struct MaskShape
{
    int decimals = 0;
    int minIntegerDigits = 0;
    bool grouping = false;
    bool hasNumber = false;
};

MaskShape shapeOf(const QString &mask)
{
    MaskShape shape;
    bool inFraction = false;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            shape.hasNumber = true;
            if (inFraction)
                ++shape.decimals;
            else if (c == u'0')
                ++shape.minIntegerDigits;
        } else if (c == u'.') {
            inFraction = true;
        } else if (c == u',' && !inFraction) {
            shape.grouping = true;
        }
    }
    return shape;
}

QString numberText(Currency amount, const MaskShape &shape, QChar decimalSeparator, QChar groupSeparator)
{
    const std::int64_t raw = amount.raw();
    unsigned long long magnitude = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw)
                                           : static_cast<unsigned long long>(raw);
    const int decimals = std::min(shape.decimals, 4);
    unsigned long long divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    const unsigned long long scaledDown = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    unsigned long long fractionScale = 1;
    for (int i = 0; i < decimals; ++i)
        fractionScale *= 10;

    QString integer = QString::number(scaledDown / fractionScale);
    if (integer == QLatin1String("0") && shape.minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < shape.minIntegerDigits)
        integer.prepend(u'0');
    if (shape.grouping) {
        for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
            integer.insert(pos, groupSeparator);
    }
    QString text = integer;
    if (shape.decimals > 0) {
        text += decimalSeparator;
        text += QStringLiteral("%1").arg(scaledDown % fractionScale, decimals, 10, QChar(u'0'));
        text += QString(shape.decimals - decimals, u'0');
    }
    if (raw < 0 && scaledDown != 0)
        text.prepend(u'-');
    return text;
}

} // namespace

QString BuildCurrencyMask(const QString &symbol, int digits, int placement)
{
    const QString number = digits <= 0 ? QStringLiteral("0") : QStringLiteral("0.0") + QString(digits - 1, u'0');
    const QString literal = maskLiteral(symbol);
    switch (placement) {
    case 0: return literal + u' ' + number;
    case 1: return number + u' ' + literal;
    case 2: return literal + number;
    case 3: return number + literal;
    default: return number;
    }
}

QString formatAmount(Currency amount, const QString &mask, QChar decimalSeparator)
{
    MaskShape shape = shapeOf(mask);
    if (!shape.hasNumber)
        shape.minIntegerDigits = 1;
    const QChar groupSeparator = decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
    QString out;
    bool numberWritten = false;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (!numberWritten) {
                out += numberText(amount, shape, decimalSeparator, groupSeparator);
                numberWritten = true;
            }
        } else {
            out += c;
        }
    }
    if (!shape.hasNumber && !numberWritten)
        out += numberText(amount, shape, decimalSeparator, groupSeparator);
    return out;
}

QString formatAmount(Currency amount, const QString &mask)
{
    return formatAmount(amount, mask, RegionalSettings::current().decimalSeparator);
}

} // namespace quaylo
