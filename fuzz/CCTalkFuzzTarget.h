#pragma once

#include <cstddef>
#include <cstdint>

namespace quaylo::fuzz {

// Feeds arbitrary bytes as a serial line would bring them (the first byte picks the read size)
// through the acceptor's receive queue and frame reader, and every frame through the checks the
// driver makes. Aborts when a frame or the queue breaks its bounds. Returns the frames read.
std::size_t fuzzCCTalkLine(const std::uint8_t *data, std::size_t size);

} // namespace quaylo::fuzz
