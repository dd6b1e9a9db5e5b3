#include "platform/PseudoTerminal.h"

namespace quaylo::platform {

std::unique_ptr<PseudoTerminal> openPseudoTerminal(std::string &error)
{
    // Windows has no serial pseudo-terminals; a virtual null-modem driver gives a port pair.
    error = "pseudo-terminals are not available on Windows; use a virtual null-modem port pair";
    return nullptr;
}

} // namespace quaylo::platform
