#pragma once

#include "core/Enumerations.h"

namespace quaylo {

// Language section of the server error messages.
inline constexpr int ServerErrorSection = 2;

// The key of the message for a server error in that section; 0 for errors that show nothing.
int serverErrorKey(TvnError error);

} // namespace quaylo
