#pragma once

#include "platform/SessionEnd.h"

namespace quaylo::platform::win32 {

// The ExitWindowsEx flags of an action, always with EWX_FORCE.
unsigned exitWindowsFlags(SessionEnd action);
// Enables SeShutdownPrivilege in this process's token; true when it is enabled now.
bool enableShutdownPrivilege();

} // namespace quaylo::platform::win32
