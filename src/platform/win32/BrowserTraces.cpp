#include "platform/BrowserTraces.h"

#include "platform/win32/Utf16.h"

#include <windows.h>
#include <initguid.h>
#include <shlguid.h>
#include <urlhist.h>
#include <wininet.h>

#include <cwchar>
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

class Win32BrowserTraces : public BrowserTraces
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

} // namespace

std::unique_ptr<BrowserTraces> openBrowserTraces(const std::string &)
{
    return std::make_unique<Win32BrowserTraces>();
}

} // namespace quaylo::platform
