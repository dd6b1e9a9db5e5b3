#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace quaylo::platform {

// The keysyms of the keys the system names by virtual-key code: the one table both directions use.
std::uint32_t virtualKeyOfKeysym(KeySym keysym);
bool keysymIsVirtualKey(KeySym keysym, std::uint32_t virtualKey);

} // namespace quaylo::platform
