#pragma once

#include <QString>

namespace quaylo {

// Every log line of the program also goes to a file, in the program's log format, bounded in
// size: past `maxBytes` the file moves to "<file>.1" (dropping the one before) and starts anew.
// Lines still reach the handler there was before. One file per process; a second call moves it.
class LogFile
{
public:
    static constexpr qint64 DefaultMaxBytes = 1024 * 1024;

    // False, with nothing changed, when the file cannot be opened for appending.
    static bool install(const QString &path, qint64 maxBytes = DefaultMaxBytes);
    // Back to the handler there was before (tests).
    static void uninstall();
};

} // namespace quaylo
