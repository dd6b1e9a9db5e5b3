#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>

namespace quaylo {

// Days since 1899-12-30 with the time of day as the fraction. A duration is carried as the value
// 0 plus the duration (90 minutes = 0.0625).
using TDateTime = double;
// A time of day: the fraction alone.
using TTime = double;

namespace datetime {

constexpr double SecondsPerDay = 86400.0;
constexpr std::int64_t MillisecondsPerDay = 86'400'000;

// Local wall-clock fields of the given moment.
TDateTime fromQDateTime(const QDateTime &moment);
QDateTime toQDateTime(TDateTime value);

TDateTime fromDuration(std::chrono::milliseconds duration);
// Rounded to whole milliseconds; values beyond the range saturate.
std::chrono::milliseconds toDuration(TDateTime value);

// The time-of-day fraction alone (its magnitude for dates before 1899-12-30).
TDateTime timeOfDay(TDateTime value);

// The same time of day or moment with its milliseconds dropped.
TDateTime withoutMilliseconds(TDateTime value);

// A duration as "hh:mm:ss"; anything above 23:59:59 shows as "23:59:59", negatives as "00:00:00".
QString formatDuration(TDateTime duration);

} // namespace datetime
} // namespace quaylo
