#pragma once

#include <cstddef>
#include <cstdint>

namespace quaylo::fuzz {

// Feeds arbitrary bytes as a settings file the editor imports (.reg, UTF-16 or UTF-8) into an
// empty store; aborts when a refused file changed the store. Returns whether it was imported.
bool fuzzSettingsFileInput(const std::uint8_t *data, std::size_t size);

} // namespace quaylo::fuzz
