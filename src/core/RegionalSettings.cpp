#include "core/RegionalSettings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace quaylo {

RegionalSettings RegionalSettings::system()
{
    const QLocale locale = QLocale::system();
    RegionalSettings settings;
    const QString point = locale.decimalPoint();
    if (!point.isEmpty())
        settings.decimalSeparator = point.front();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A time of day carries no zone: drop the zone field and what separates it.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    if (!format.trimmed().isEmpty())
        settings.longTimeFormat = format.trimmed();
    return settings;
}

namespace {
RegionalSettings &inEffect()
{
    static RegionalSettings settings = RegionalSettings::system();
    return settings;
}
} // namespace

const RegionalSettings &RegionalSettings::current()
{
    return inEffect();
}

void RegionalSettings::setCurrent(const RegionalSettings &settings)
{
    inEffect() = settings;
}

QString RegionalSettings::formatDecimal(Currency amount) const
{
    QString text = amount.toString();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    text.replace(u'.', decimalSeparator);
    return text;
}

std::optional<Currency> RegionalSettings::parseDecimal(const QString &text) const
{
    return Currency::fromText(text, decimalSeparator);
}

QString RegionalSettings::formatTime(TTime time) const
{
    const auto ms = static_cast<int>(std::llround(datetime::timeOfDay(time) * datetime::MillisecondsPerDay));
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % datetime::MillisecondsPerDay)).toString(longTimeFormat);
}

namespace {

// "H:mm" and "H:mm:ss" (the hour with one or two digits) in range: every long time format in use
// reads these as the short forms do, so they need no format parser. Anything else is left to it.
std::optional<TTime> parsePlainTime(QStringView text)
{
    int fields[3] = {0, 0, 0};
    int count = 0;
    qsizetype i = 0;
    while (count < 3) {
        const qsizetype start = i;
        while (i < text.size() && i - start < 2 && text[i] >= u'0' && text[i] <= u'9')
            fields[count] = fields[count] * 10 + (text[i++].unicode() - u'0');
        const qsizetype digits = i - start;
        if (digits == 0 || (count > 0 && digits != 2))
            return std::nullopt;
        ++count;
        if (i == text.size())
            break;
        if (text[i] != u':')
            return std::nullopt;
        ++i;
    }
    if (count < 2 || i != text.size() || fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    const int seconds = (fields[0] * 60 + fields[1]) * 60 + fields[2];
    return seconds * 1000 / static_cast<double>(datetime::MillisecondsPerDay);
}

} // namespace

std::optional<TTime> RegionalSettings::parseTime(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (const auto plain = parsePlainTime(trimmed))
        return plain;
    for (const QString &format : {longTimeFormat, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time.msecsSinceStartOfDay() / static_cast<double>(datetime::MillisecondsPerDay);
    }
    return std::nullopt;
}

} // namespace quaylo
