#include "platform/SessionEnd.h"
#include "platform/win32/ShutdownPrivilege.h"

#include <windows.h>

namespace quaylo::platform {

namespace win32 {

unsigned exitWindowsFlags(SessionEnd action)
{
    switch (action) {
    case SessionEnd::ShutDown:
        return EWX_SHUTDOWN | EWX_FORCE;
    case SessionEnd::Restart:
        return EWX_REBOOT | EWX_FORCE;
    case SessionEnd::LogOff:
        break;
    }
    return EWX_LOGOFF | EWX_FORCE;
}

bool enableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)
        && AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges succeeds even when the token lacks the privilege.
    enabled = enabled && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

} // namespace win32

bool requestSessionEnd(SessionEnd action, std::string &error)
{
    // Every Windows this runs on is of the NT family, where shutting down needs the privilege.
    win32::enableShutdownPrivilege();
    if (ExitWindowsEx(win32::exitWindowsFlags(action), 0))
        return true;
    error = "ExitWindowsEx failed with error " + std::to_string(GetLastError());
    return false;
}

} // namespace quaylo::platform
