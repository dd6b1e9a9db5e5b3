#pragma once

#include "platform/SessionEnd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quaylo::shutdown {

// The delay argument: a decimal whole number of milliseconds, of which only the low 16 bits count
// (65536 is no delay, 70000 is 4464 ms); nothing when it is no number.
std::optional<std::uint16_t> parseDelay(const std::string &text);
// "s", "r" or "l", exactly; nothing for anything else.
std::optional<platform::SessionEnd> parseAction(const std::string &text);

using Sleep = std::function<void(std::chrono::milliseconds)>;
using EndSession = std::function<bool(platform::SessionEnd action, std::string &error)>;

// The helper's work for its arguments (without the program name): exactly two, the action and
// the delay. Sleeps the delay, then asks for the action. False when the arguments ask for
// nothing; the helper then ends at once.
bool runRequest(const std::vector<std::string> &arguments, const Sleep &sleep, const EndSession &endSession);

} // namespace quaylo::shutdown
