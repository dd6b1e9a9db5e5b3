#include "platform/TerminationRequests.h"

namespace quaylo::platform {

int watchTerminationRequests(std::string &)
{
    return -1; // WM_QUERYENDSESSION reaches the program's windows
}

bool takeTerminationRequest()
{
    return false;
}

} // namespace quaylo::platform
