#pragma once

namespace quaylo {

// The logon screen's window title: never shown, it is how other programs (the settings editor,
// the tests) find a running kiosk's logon screen.
inline constexpr char kLogonWindowTitle[] = "{C56A08C9-6AD1-49C2-BBCE-838333873DAE}";

} // namespace quaylo
