#pragma once

#include <cstddef>
#include <cstdint>

namespace quaylo::fuzz {

// Feeds arbitrary bytes as a kiosk's connection to the terminal service would bring them (the
// first byte picks the chunk size, the second whether the peer is the kiosk's account or the
// system's) through the service's frame reader and every delivered message through its handling:
// policy, print and Ctrl+Alt+Del records against stand-ins of the spooler and the switch.
// Returns the messages handled.
std::size_t fuzzServiceLinkInput(const std::uint8_t *data, std::size_t size);

} // namespace quaylo::fuzz
