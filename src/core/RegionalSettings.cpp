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

std::optional<TTime> RegionalSettings::parseTime(const QString &text) const
{
    const QString trimmed = text.trimmed();
    for (const QString &format : {longTimeFormat, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time.msecsSinceStartOfDay() / static_cast<double>(datetime::MillisecondsPerDay);
    }
    return std::nullopt;
}

} // namespace quaylo
