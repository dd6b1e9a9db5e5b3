#include "platform/SystemIdentity.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <lmcons.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace quaylo::platform {

namespace {

class MutexLock : public InstanceLock
{
public:
    explicit MutexLock(HANDLE mutex) : m_mutex(mutex) {}
    ~MutexLock() override { CloseHandle(m_mutex); }

private:
    HANDLE m_mutex;
};

// The user of the process token: its SID, or nothing.
std::vector<BYTE> tokenUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    return ok ? buffer : std::vector<BYTE>();
}

} // namespace

std::string computerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &length) ? win32::toUtf8(name, length) : std::string();
}

std::string userName()
{
    wchar_t name[UNLEN + 1];
    DWORD length = UNLEN + 1;
    if (!GetUserNameW(name, &length) || length == 0)
        return {};
    return win32::toUtf8(name, length - 1); // the length counts the terminator
}

std::string userSid()
{
    const std::vector<BYTE> user = tokenUser();
    if (user.empty())
        return {};
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid, &text))
        return {};
    std::string sid = win32::toUtf8(text, wcslen(text));
    LocalFree(text);
    return sid;
}

bool isAdministrator()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &administrators))
        return false;
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

bool runsWithAdministratorRights()
{
    // CheckTokenMembership counts only enabled groups: an administrator's unelevated token fails.
    return isAdministrator();
}

bool is32BitProcessOn64BitSystem()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::string shutdownHelperFileName()
{
    return "Shutdown.exe";
}

std::string companionProgramFileName()
{
    return "QYControl.exe";
}

std::unique_ptr<InstanceLock> acquireInstanceLock(const std::string &name, std::string &error)
{
    error.clear();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, win32::toWide(name).c_str());
    if (!mutex) {
        // Another session's holder may deny us access to its mutex: that is "held", not a fault.
        const DWORD code = GetLastError();
        if (code != ERROR_ACCESS_DENIED)
            error = "cannot create the mutex " + name + " (error " + std::to_string(code) + ")";
        return nullptr;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return std::make_unique<MutexLock>(mutex);
}

} // namespace quaylo::platform
