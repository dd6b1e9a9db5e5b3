#include "platform/ServiceSupport.h"

#include "platform/Registry.h"
#include "platform/win32/Utf16.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// The firewall's GUIDs are not in a MinGW library: defined in this file.
#include <initguid.h>
#include <netfw.h>
#include <sddl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace quaylo::platform {

namespace {

constexpr char kKeyboardLayout[] = "SYSTEM\\CurrentControlSet\\Control\\Keyboard Layout";
constexpr char kScancodeMap[] = "Scancode Map";

// "a.b.c.d" in network order, as the TCP table holds it.
std::optional<DWORD> ipv4(const std::string &text)
{
    unsigned parts[4];
    char rest = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &rest) != 4)
        return std::nullopt;
    BYTE bytes[4];
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 255)
            return std::nullopt;
        bytes[i] = static_cast<BYTE>(parts[i]);
    }
    DWORD address = 0;
    std::memcpy(&address, bytes, 4);
    return address;
}

DWORD networkPort(std::uint16_t port)
{
    return htons(port);
}

std::optional<DWORD> ownerOf(DWORD peer, std::uint16_t peerPort, DWORD local, std::uint16_t localPort)
{
    ULONG size = 0;
    GetExtendedTcpTable(nullptr, &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
    std::vector<BYTE> buffer(size);
    if (size == 0 || GetExtendedTcpTable(buffer.data(), &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_CONNECTIONS, 0) != NO_ERROR)
        return std::nullopt;
    const auto *table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID *>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW_OWNER_PID &row = table->table[i];
        // Only a live connection: a closing socket's row may outlive its owner's claim to it.
        if (row.dwState == MIB_TCP_STATE_ESTAB && row.dwLocalAddr == peer
            && (row.dwLocalPort & 0xffff) == networkPort(peerPort) && row.dwRemoteAddr == local
            && (row.dwRemotePort & 0xffff) == networkPort(localPort))
            return row.dwOwningPid;
    }
    return std::nullopt;
}

std::optional<PeerAccount> accountOfProcess(DWORD pid)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return std::nullopt;
    HANDLE token = nullptr;
    const bool opened = OpenProcessToken(process, TOKEN_QUERY, &token);
    CloseHandle(process);
    if (!opened)
        return std::nullopt;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    std::optional<PeerAccount> account;
    if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
        PSID sid = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
        wchar_t name[256], domain[256];
        DWORD nameLength = 256, domainLength = 256;
        SID_NAME_USE use;
        LPWSTR sidText = nullptr;
        if (LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use)) {
            account = PeerAccount{win32::toUtf8(name, nameLength), {}, IsWellKnownSid(sid, WinLocalSystemSid) != FALSE};
            if (ConvertSidToStringSidW(sid, &sidText)) {
                account->id = win32::toUtf8(sidText, std::wcslen(sidText));
                LocalFree(sidText);
            }
        }
    }
    CloseHandle(token);
    return account;
}

// A COM interface pointer, released on scope exit.
template <typename Interface>
struct ComPtr
{
    Interface *p = nullptr;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    Interface **out() { return &p; }
    Interface *operator->() const { return p; }
};

struct Bstr
{
    explicit Bstr(const std::wstring &text) : b(SysAllocString(text.c_str())) {}
    ~Bstr() { SysFreeString(b); }
    BSTR b;
};

void collectFiles(const std::wstring &folder, const std::wstring &except, std::vector<std::wstring> &files)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            collectFiles(folder + L"\\" + name, except, files);
        else if (_wcsicmp(name.c_str(), except.c_str()) != 0)
            files.push_back(folder + L"\\" + name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// The key in both views: the 64-bit one first (the same key in a 64-bit process).
template <typename Change>
bool inBothViews(Change change)
{
    const std::unique_ptr<Registry> registry = openSystemRegistry();
    bool done = false;
    for (const bool view64 : {true, false}) {
        std::unique_ptr<RegistryKey> key;
        if (registry->openKey(RegistryRoot::LocalMachine, kKeyboardLayout, RegistryAccess::Write, view64, key) == RegistryStatus::Ok)
            done = change(*key) || done;
    }
    return done;
}

} // namespace

std::optional<PeerAccount> localSocketPeerAccount(std::intptr_t)
{
    return std::nullopt;
}

bool accountNamesIgnoreCase()
{
    return true;
}

std::optional<PeerAccount> localPeerAccount(const std::string &peerAddress, std::uint16_t peerPort,
                                            const std::string &localAddress, std::uint16_t localPort)
{
    const auto peer = ipv4(peerAddress);
    const auto local = ipv4(localAddress);
    if (!peer || !local)
        return std::nullopt;
    const auto pid = ownerOf(*peer, peerPort, *local, localPort);
    return pid ? accountOfProcess(*pid) : std::nullopt;
}

bool addFirewallException(const std::string &program, const std::string &name)
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool added = false;
    {
        ComPtr<INetFwPolicy2> policy;
        ComPtr<INetFwRules> rules;
        ComPtr<INetFwRule> rule;
        const Bstr ruleName(win32::toWide(name));
        const Bstr application(win32::toWide(program));
        if (SUCCEEDED(CoCreateInstance(CLSID_NetFwPolicy2, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwPolicy2, reinterpret_cast<void **>(policy.out())))
            && SUCCEEDED(policy->get_Rules(rules.out()))
            && SUCCEEDED(CoCreateInstance(CLSID_NetFwRule, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwRule, reinterpret_cast<void **>(rule.out())))) {
            rules->Remove(ruleName.b); // one rule per program, however often the service starts
            rule->put_Name(ruleName.b);
            rule->put_ApplicationName(application.b);
            rule->put_Action(NET_FW_ACTION_ALLOW);
            rule->put_Profiles(NET_FW_PROFILE2_ALL);
            rule->put_Enabled(VARIANT_TRUE);
            added = SUCCEEDED(rules->Add(rule.p));
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return added;
}

int holdProgramFiles(const std::string &folder, const std::string &except)
{
    // Held until the process ends.
    static std::vector<HANDLE> held;
    std::vector<std::wstring> files;
    collectFiles(win32::toWide(folder), win32::toWide(except), files);
    int count = 0;
    for (const std::wstring &file : files) {
        const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        held.push_back(handle);
        ++count;
    }
    return count;
}

bool writeScancodeMap(const std::vector<std::uint8_t> &map)
{
    return inBothViews([&](RegistryKey &key) { return key.writeValue(kScancodeMap, RegistryValue::ofBinary(map)) == RegistryStatus::Ok; });
}

bool deleteScancodeMap()
{
    return inBothViews([](RegistryKey &key) { return key.deleteValue(kScancodeMap) == RegistryStatus::Ok; });
}

} // namespace quaylo::platform
