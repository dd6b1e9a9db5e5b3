#pragma once

#include <string>

namespace quaylo::platform {

// The operating system asking the program to end with its session. On Linux the session manager
// sends SIGTERM or SIGHUP: from this call on both only put a byte on a pipe, whose reading end is
// returned for the main loop to watch. On Windows the request comes through the window system
// (WM_QUERYENDSESSION): -1, nothing to watch. -1 with the reason in `error` when the pipe fails.
int watchTerminationRequests(std::string &error);

// Empties the pipe; true when a request had arrived.
bool takeTerminationRequest();

} // namespace quaylo::platform
