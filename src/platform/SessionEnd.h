#pragma once

#include <string>

namespace quaylo::platform {

enum class SessionEnd { ShutDown, Restart, LogOff };

// Asks the system to end the session now, forced: other sessions, open programs and inhibitors do
// not hold it up. False, with the reason in `error`, when the request could not be made; the
// system may still refuse a request it received (a missing right), and then nothing happens.
bool requestSessionEnd(SessionEnd action, std::string &error);

} // namespace quaylo::platform
