#pragma once

#include <cstddef>
#include <cstdint>

namespace quaylo::fuzz {

// Feeds arbitrary bytes through everything that reads the server link: the frame reassembler
// (the first byte picks the chunk size), and each delivered payload through every record and
// list decoder and the message description of the tools. Returns the number of frames delivered.
std::size_t fuzzProtocolInput(const std::uint8_t *data, std::size_t size);

} // namespace quaylo::fuzz
