#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// The system's own log, where a technician looks for what a service did (Windows: the event log).
class SystemLog
{
public:
    enum class Severity { Information, Warning, Error };
    virtual ~SystemLog() = default;
    // One line (UTF-8); false when the system did not take it.
    virtual bool write(Severity severity, const std::string &line) = 0;
};

// The log under the source's name. Null where the system keeps what a service prints by itself
// (Linux: the journal takes its output).
std::unique_ptr<SystemLog> openSystemLog(const std::string &source);

} // namespace quaylo::platform
