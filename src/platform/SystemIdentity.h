#pragma once

#include <string>

namespace quaylo::platform {

// Network name of this computer (UTF-8); empty when the system cannot tell.
std::string computerName();

// Login name of the user running this process (UTF-8); empty when unknown.
std::string userName();

// File name of the shutdown helper program, which lies beside the calling program.
std::string shutdownHelperFileName();

} // namespace quaylo::platform
