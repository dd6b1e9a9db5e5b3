#include "platform/ProcessList.h"

#include "platform/win32/TokenUser.h"
#include "platform/win32/Utf16.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <vector>

namespace quaylo::platform {

namespace {

bool sameAccount(const std::vector<BYTE> &a, const std::vector<BYTE> &b)
{
    return !a.empty() && !b.empty() && EqualSid(win32::sidOf(a), win32::sidOf(b));
}

} // namespace

std::vector<AccountProcess> processesOfThisAccount()
{
    std::vector<AccountProcess> processes;
    const std::vector<BYTE> self = win32::tokenUserOf(GetCurrentProcess());
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue; // another account's, or gone
        FILETIME created{}, exited{}, kernel{}, user{};
        if (sameAccount(win32::tokenUserOf(process), self)
            && GetProcessTimes(process, &created, &exited, &kernel, &user)) {
            AccountProcess found;
            found.pid = entry.th32ProcessID;
            found.parent = entry.th32ParentProcessID;
            found.name = win32::toUtf8(entry.szExeFile, std::wcslen(entry.szExeFile));
            found.started = (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
            processes.push_back(std::move(found));
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return processes;
}

// The kiosk runs as the customer's account on Windows: the service never acts for another.
std::vector<AccountProcess> processesOfAccount(const std::string &)
{
    return {};
}

std::string executableOfAccountProcess(std::uint32_t, const std::string &)
{
    return {};
}

bool endAccountProcess(std::uint32_t, const std::string &)
{
    return false;
}

} // namespace quaylo::platform
