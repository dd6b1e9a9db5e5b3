#pragma once

#include <string>

namespace quaylo::platform {

// Opens a web address or a folder with the desktop's own program, as the user who started this
// program. Linux: xdg-open; a program run as root through sudo or pkexec opens it as the user
// behind them, and refuses when there is none, so no browser ever runs as root. Windows: the
// shell's "open" verb. Does not wait for the program.
bool openAsInvokingUser(const std::string &target, std::string &error);

} // namespace quaylo::platform
