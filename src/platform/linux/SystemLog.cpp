#include "platform/SystemLog.h"

namespace quaylo::platform {

// systemd hands a service's output to the journal: a second copy would only double each line.
std::unique_ptr<SystemLog> openSystemLog(const std::string &)
{
    return nullptr;
}

} // namespace quaylo::platform
