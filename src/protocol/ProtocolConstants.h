#pragma once

#include <cstdint>

namespace quaylo {

// Port of the management server (TCP link and UDP announcement).
inline constexpr int ManagementServerPort = 7469;

// Identifier of the site's staff: recipient of customer messages and the content of the
// server's announcement. The same text in the server, the service and the kiosk.
inline constexpr char StaffIdentifier[] = "{7C1E5A90-3B2D-4F6A-9E8B-2D4C6A8F0B13}";

// Default key of the profile-text scrambler on the server link; the local configuration may
// replace it, and the server must use the same value.
inline constexpr std::uint32_t DefaultProfileKey = 0x5A3C96E1U;

// Separator between the name and the password in a PIN kiosk's registration name: the byte
// 0xA7 of Windows-1252 (U+00A7), then "(pwd)".
inline constexpr char16_t RegistrationPasswordSeparator[] = u"\u00A7(pwd)";

} // namespace quaylo
