#include "ShutdownRequest.h"

#include <charconv>
#include <cstdint>

namespace quaylo::shutdown {

std::optional<std::uint16_t> parseDelay(const std::string &text)
{
    const char *first = text.data();
    const char *last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    const auto [end, failure] = std::from_chars(first, last, value);
    if (failure != std::errc() || end != last || first == last)
        return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
}

std::optional<platform::SessionEnd> parseAction(const std::string &text)
{
    if (text == "s")
        return platform::SessionEnd::ShutDown;
    if (text == "r")
        return platform::SessionEnd::Restart;
    if (text == "l")
        return platform::SessionEnd::LogOff;
    return std::nullopt;
}

bool runRequest(const std::vector<std::string> &arguments, const Sleep &sleep, const EndSession &endSession)
{
    if (arguments.size() != 2)
        return false;
    const auto delay = parseDelay(arguments[1]);
    if (!delay)
        return false;
    if (*delay != 0)
        sleep(std::chrono::milliseconds(*delay));
    const auto action = parseAction(arguments[0]);
    if (!action)
        return false;
    // Whether the system takes the request is its own affair: the helper waits either way.
    std::string ignored;
    endSession(*action, ignored);
    return true;
}

} // namespace quaylo::shutdown
