#pragma once

#include "platform/SystemLog.h"

#include <memory>

namespace quaylo {

// The program's log lines from information up also go to the system's log, in the program's log
// format; debug lines stay out of it. Lines still reach the handler there was before. One system
// log per process; a second call replaces it.
class SystemLogSink
{
public:
    static void install(std::unique_ptr<platform::SystemLog> log);
    // Back to the handler there was before (tests).
    static void uninstall();
};

} // namespace quaylo
