#include "platform/BrowserTraces.h"

#include "platform/BrowserProfileTraces.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

// The URL history's GUIDs are in no import library: defined here, after the headers whose GUIDs
// the libraries do define.
#include <initguid.h>
#include <shlguid.h>
#include <urlhist.h>
#include <wininet.h>

#include <cwchar>
#include <filesystem>
#include <vector>

namespace quaylo::platform {

namespace {

constexpr DWORD kEntryBufferBytes = 65536;
// Normal, sticky, cookie and history entries and both tracking kinds.
constexpr DWORD kEveryEntryKind = 0x00300035;

std::string lastError(const char *what)
{
    return std::string(what) + " failed with error " + std::to_string(GetLastError());
}

// Walks the Internet cache and deletes each entry the filter takes. The walk ends when the cache
// reports no more entries, and also on any other error rather than repeating the failing call.
class CacheWalk
{
public:
    explicit CacheWalk(CleanProblems &problems) : m_buffer(kEntryBufferBytes / sizeof(DWORD)), m_problems(problems) {}

    template <typename First>
    void run(First first, const std::function<bool(const std::string &)> &takes)
    {
        DWORD size = kEntryBufferBytes;
        HANDLE find = first(entry(), &size);
        if (!find) {
            noteEnd("finding the first cache entry");
            return;
        }
        for (;;) {
            const wchar_t *source = entry()->lpszSourceUrlName;
            if (source && (!takes || takes(win32::toUtf8(source, std::wcslen(source)))) && !DeleteUrlCacheEntryW(source)
                && GetLastError() != ERROR_ACCESS_DENIED) // an entry in use goes at the next clean-up
                m_problems.push_back(lastError("deleting a cache entry"));
            size = kEntryBufferBytes;
            if (!FindNextUrlCacheEntryW(find, entry(), &size)) {
                noteEnd("finding the next cache entry");
                break;
            }
        }
        FindCloseUrlCache(find);
    }

private:
    INTERNET_CACHE_ENTRY_INFOW *entry() { return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW *>(m_buffer.data()); }

    void noteEnd(const char *what)
    {
        if (GetLastError() != ERROR_NO_MORE_ITEMS)
            m_problems.push_back(lastError(what));
    }

    std::vector<DWORD> m_buffer; // DWORD-aligned, as the entry structure needs
    CleanProblems &m_problems;
};

// The traces Windows' own Internet stack keeps for the current user (Internet Explorer and what
// else uses WinINet).
class WinInetTraces : public BrowserTraces
{
public:
    CleanProblems clearCookies() override
    {
        CleanProblems problems;
        // Windows takes the container's prefix in any letter case, Wine only as the container spells it.
        CacheWalk(problems).run(
            [](INTERNET_CACHE_ENTRY_INFOW *entry, DWORD *size) { return FindFirstUrlCacheEntryW(L"Cookie:", entry, size); }, {});
        return problems;
    }

    CleanProblems clearCache(const std::function<bool(const std::string &)> &takes) override
    {
        CleanProblems problems;
        CacheWalk(problems).run(
            [](INTERNET_CACHE_ENTRY_INFOW *entry, DWORD *size) {
                const DWORD bufferSize = *size;
                HANDLE find = FindFirstUrlCacheEntryExW(nullptr, 0, kEveryEntryKind, 0, entry, size, nullptr, nullptr, nullptr);
                if (find || GetLastError() == ERROR_NO_MORE_ITEMS)
                    return find;
                // Where the filtered walk is missing (Wine), the plain one still reaches the content.
                *size = bufferSize;
                return FindFirstUrlCacheEntryW(nullptr, entry, size);
            },
            takes);
        return problems;
    }

    CleanProblems clearHistory() override
    {
        const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IUrlHistoryStg2 *history = nullptr;
        HRESULT result = CoCreateInstance(CLSID_CUrlHistory, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2,
                                          reinterpret_cast<void **>(&history));
        if (SUCCEEDED(result)) {
            result = history->ClearHistory();
            history->Release();
        }
        if (SUCCEEDED(init))
            CoUninitialize();
        if (FAILED(result))
            return {"clearing the URL history failed with " + std::to_string(static_cast<unsigned long>(result))};
        return {};
    }

    CleanProblems clearTypedUrls() override
    {
        const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs");
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return {"deleting the typed addresses failed with error " + std::to_string(status)};
        return {};
    }

    // The cache and history stores are shared with the running browser: nothing waits.
    CleanProblems finishDeferred() override { return {}; }
    bool hasDeferred() const override { return false; }
    CleanProblems dropDeferred() override { return {}; }
};

namespace fs = std::filesystem;

fs::path knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR folder = nullptr;
    fs::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder)))
        path = folder;
    CoTaskMemFree(folder);
    return path;
}

// A running Firefox holds its profile's parent.lock, a running Chromium its user data folder's
// lockfile, open without sharing; a file left by a crash opens.
bool lockHeldOpen(const fs::path &lock)
{
    HANDLE handle = CreateFileW(lock.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION;
}

std::vector<BrowserProfile> findProfiles(const fs::path &roaming, const fs::path &local)
{
    std::vector<BrowserProfile> profiles =
        firefoxProfiles(roaming / "Mozilla/Firefox", local / "Mozilla/Firefox/Profiles", "parent.lock");
    // Chromium keeps a profile's caches inside it on Windows.
    const auto caches = [](const fs::path &profile) {
        return std::vector<fs::path>{profile / "Cache", profile / "Code Cache", profile / "GPUCache"};
    };
    for (const char *vendor : {"Google/Chrome", "Microsoft/Edge", "Chromium"}) {
        std::vector<BrowserProfile> more = chromiumProfiles(local / vendor / "User Data", "lockfile", caches);
        profiles.insert(profiles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return profiles;
}

// WinINet's traces and those of the browsers with profiles of their own.
class Win32BrowserTraces : public BrowserTraces
{
public:
    Win32BrowserTraces(fs::path roaming, fs::path local)
        : m_profiles([roaming = std::move(roaming), local = std::move(local)] { return findProfiles(roaming, local); },
                     lockHeldOpen)
    {}

    CleanProblems clearCookies() override { return both(m_winInet.clearCookies(), m_profiles.clearCookies()); }
    CleanProblems clearCache(const std::function<bool(const std::string &)> &takes) override
    {
        return both(m_winInet.clearCache(takes), m_profiles.clearCache(takes));
    }
    CleanProblems clearHistory() override { return both(m_winInet.clearHistory(), m_profiles.clearHistory()); }
    CleanProblems clearTypedUrls() override { return both(m_winInet.clearTypedUrls(), m_profiles.clearTypedUrls()); }
    CleanProblems finishDeferred() override { return m_profiles.finishDeferred(); }
    bool hasDeferred() const override { return m_profiles.hasDeferred(); }
    CleanProblems dropDeferred() override { return m_profiles.dropDeferred(); }

private:
    static CleanProblems both(CleanProblems first, CleanProblems second)
    {
        first.insert(first.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
        return first;
    }

    WinInetTraces m_winInet;
    BrowserProfileTraces m_profiles;
};

} // namespace

std::unique_ptr<BrowserTraces> openBrowserTraces(const std::string &homeDirectory)
{
    if (homeDirectory.empty())
        return std::make_unique<Win32BrowserTraces>(knownFolder(FOLDERID_RoamingAppData),
                                                    knownFolder(FOLDERID_LocalAppData));
    const fs::path home = win32::toWide(homeDirectory);
    return std::make_unique<Win32BrowserTraces>(home / "AppData/Roaming", home / "AppData/Local");
}

} // namespace quaylo::platform
