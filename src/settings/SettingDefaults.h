#pragma once

#include <cstdint>

namespace quaylo {

// Port of the management server (TCP link and UDP announcement).
inline constexpr int ManagementServerPort = 7469;

// Default key of the profile-text scrambler on the server link; the local configuration may
// replace it, and the server must use the same value.
inline constexpr std::uint32_t DefaultProfileKey = 0x5A3C96E1U;

} // namespace quaylo
