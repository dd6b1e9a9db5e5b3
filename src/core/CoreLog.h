#pragma once

#include <QLoggingCategory>

namespace quaylo {

Q_DECLARE_LOGGING_CATEGORY(lcCore)

// Every program's log lines carry the time, the category and the level (QT_MESSAGE_PATTERN still
// overrides it); which categories speak is QT_LOGGING_RULES's business.
void useLogFormat();

// Where the system keeps no record of what a program prints (Windows), its log lines also go to
// "<program>.log" in the log folder, bounded in size.
void useLogFile(const QString &program);

// A service's log lines from information up also go to the system's log under the source's name,
// where the system keeps no record of what a service prints (Windows: the event log).
void useSystemLog(const QString &source);

} // namespace quaylo
