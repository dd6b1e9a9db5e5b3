#pragma once

#include <windows.h>

namespace quaylo::platform::win32 {

// The message that shows an event's one string as it stands (EventMessages.mc, in the program
// that registers itself as an event log source).
constexpr DWORD kEventLogLine = 1;

// Registers `source` in the Application log with the message table of `program`; removes it.
bool registerEventSource(const std::wstring &source, const std::wstring &program);
bool unregisterEventSource(const std::wstring &source);

} // namespace quaylo::platform::win32
