#include "core/DateTime.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace quaylo::datetime {

namespace {
const QDate kEpoch(1899, 12, 30);
}

TDateTime fromQDateTime(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const double days = static_cast<double>(kEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / static_cast<double>(MillisecondsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime toQDateTime(TDateTime value)
{
    if (!std::isfinite(value))
        return {};
    const double whole = std::trunc(value);
    const auto msecs = static_cast<int>(std::llround(std::fabs(value - whole) * MillisecondsPerDay));
    const QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

TDateTime fromDuration(std::chrono::milliseconds duration)
{
    return static_cast<double>(duration.count()) / static_cast<double>(MillisecondsPerDay);
}

std::chrono::milliseconds toDuration(TDateTime value)
{
    const double msecs = std::round(value * static_cast<double>(MillisecondsPerDay));
    if (std::isnan(msecs))
        return std::chrono::milliseconds(0);
    if (msecs >= 9.2e18)
        return std::chrono::milliseconds(std::numeric_limits<std::int64_t>::max());
    if (msecs <= -9.2e18)
        return std::chrono::milliseconds(std::numeric_limits<std::int64_t>::min());
    return std::chrono::milliseconds(static_cast<std::int64_t>(msecs));
}

TDateTime timeOfDay(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

TDateTime withoutMilliseconds(TDateTime value)
{
    if (!std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    const double seconds = std::floor(std::round(std::fabs(value - whole) * MillisecondsPerDay) / 1000.0);
    const double fraction = seconds / SecondsPerDay;
    return value < 0 ? whole - fraction : whole + fraction;
}

QString formatDuration(TDateTime duration)
{
    constexpr std::int64_t kLastSecondOfDay = 86399;
    std::int64_t seconds = toDuration(duration).count() / 1000;
    if (seconds > kLastSecondOfDay)
        seconds = kLastSecondOfDay;
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace quaylo::datetime
