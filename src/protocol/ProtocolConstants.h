#pragma once

#include "settings/SettingDefaults.h"

namespace quaylo {

// Identifier of the site's staff: recipient of customer messages and the content of the
// server's announcement. The same text in the server, the service and the kiosk.
inline constexpr char StaffIdentifier[] = "{7C1E5A90-3B2D-4F6A-9E8B-2D4C6A8F0B13}";

// Separator between the name and the password in a PIN kiosk's registration name: the byte
// 0xA7 of Windows-1252 (U+00A7), then "(pwd)".
inline constexpr char16_t RegistrationPasswordSeparator[] = u"\u00A7(pwd)";

} // namespace quaylo
