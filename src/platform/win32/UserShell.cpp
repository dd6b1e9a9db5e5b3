#include "platform/UserShell.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

#include <shellapi.h>

namespace quaylo::platform {

bool openAsInvokingUser(const std::string &target, std::string &error)
{
    error.clear();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", win32::toWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values up to 32 are errors.
    if (result <= 32) {
        error = "the shell could not open it (error " + std::to_string(result) + ")";
        return false;
    }
    return true;
}

} // namespace quaylo::platform
