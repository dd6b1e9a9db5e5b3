#pragma once

#include <cstdint>
#include <string_view>

namespace quaylo::platform {

// Keys by their Windows virtual-key codes, which the profile's shortcuts and the lock use on every
// system; the X11 backend maps keysyms to them.
namespace vk {
inline constexpr std::uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                               Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
                               End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                               Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, LWin = 0x5B, RWin = 0x5C, Apps = 0x5D,
                               Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E,
                               Divide = 0x6F, F1 = 0x70, F4 = 0x73, F10 = 0x79, F12 = 0x7B, F24 = 0x87,
                               NumLock = 0x90, Scroll = 0x91, LShift = 0xA0, RShift = 0xA1, LControl = 0xA2,
                               RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
} // namespace vk

// The name a key's text form uses ("F5", "Tab", "A"); empty for a code no key has.
std::string_view virtualKeyName(std::uint32_t virtualKey);
// The code of a name (not case-sensitive); 0 when no key has it.
std::uint32_t virtualKeyOfName(std::string_view name);

} // namespace quaylo::platform
