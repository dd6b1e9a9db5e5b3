#pragma once

#include <cstddef>
#include <cstdint>

namespace quaylo::fuzz {

// Feeds arbitrary bytes, as a received profile text, through the profile reader (with its
// fallback to the default document) and writes the resulting tree back.
void fuzzProfileInput(const std::uint8_t *data, std::size_t size);

} // namespace quaylo::fuzz
