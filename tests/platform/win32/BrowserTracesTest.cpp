// The Windows clean-up against the real WinINet cache and registry (under Wine some calls are
// stubs: each step must still end and hand on to the next), and of the browsers' own profiles
// under a user folder made here.
#include "platform/BrowserTraces.h"

#include "../BrowserProfileFixture.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Puts one entry for the address into the Internet cache, as a browser would.
bool cacheEntry(const std::wstring &address, DWORD kind = NORMAL_CACHE_ENTRY)
{
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(address.c_str(), 0, L"html", file, 0))
        return false;
    HANDLE handle = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(handle, "<p>x</p>", 8, &written, nullptr);
    CloseHandle(handle);
    FILETIME never{};
    return CommitUrlCacheEntryW(address.c_str(), file, never, never, kind, nullptr, 0, nullptr, nullptr);
}

bool cached(const std::wstring &address)
{
    DWORD size = 0;
    GetUrlCacheEntryInfoW(address.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST(BrowserTraces, CacheEntriesTheFilterTakesGoOthersStay)
{
    const std::wstring shop = L"http://shop.example/basket.html";
    const std::wstring news = L"http://news.example/index.html";
    ASSERT_TRUE(cacheEntry(shop));
    ASSERT_TRUE(cacheEntry(news));
    ASSERT_TRUE(cached(shop));

    auto traces = quaylo::platform::openBrowserTraces("");
    const auto problems =
        traces->clearCache([](const std::string &address) { return address.find("shop.example") != std::string::npos; });
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(cached(shop));
    EXPECT_TRUE(cached(news));

    EXPECT_TRUE(traces->clearCache([](const std::string &) { return true; }).empty());
    EXPECT_FALSE(cached(news));
}

TEST(BrowserTraces, TypedAddressesKeyGoes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t url[] = L"http://typed.example/";
    RegSetValueExW(key, L"url1", 0, REG_SZ, reinterpret_cast<const BYTE *>(url), sizeof url);
    RegCloseKey(key);

    auto traces = quaylo::platform::openBrowserTraces("");
    EXPECT_TRUE(traces->clearTypedUrls().empty());
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_TRUE(traces->clearTypedUrls().empty()) << "a key already gone is no problem";
}

bool anyCookieEntry()
{
    std::vector<DWORD> buffer(65536 / sizeof(DWORD));
    DWORD size = 65536;
    HANDLE find = FindFirstUrlCacheEntryW(L"Cookie:", reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW *>(buffer.data()), &size);
    if (find)
        FindCloseUrlCache(find);
    return find != nullptr;
}

TEST(BrowserTraces, CookiesGoAndTheStepsAfterAStubbedOneStillRun)
{
    // A stored cookie, as the cookie store keeps it in the cache.
    ASSERT_TRUE(cacheEntry(L"Cookie:kiosk@shop.example/", COOKIE_CACHE_ENTRY));
    ASSERT_TRUE(anyCookieEntry());

    auto traces = quaylo::platform::openBrowserTraces("");
    const auto cookies = traces->clearCookies();
    EXPECT_TRUE(cookies.empty()) << cookies.front();
    EXPECT_FALSE(anyCookieEntry());

    // The URL history object may be missing or a stub: its step reports and the next one runs.
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    RegCloseKey(key);
    for (const auto &problem : traces->clearHistory())
        std::printf("history: %s\n", problem.c_str());
    EXPECT_TRUE(traces->clearTypedUrls().empty());
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

// A user folder (with a name outside ASCII) whose AppData holds a Firefox and an Edge profile.
class BrowserProfilesOnWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / fs::path(u8"quaylo-J\u00fcrgen-");
        home += std::to_string(GetCurrentProcessId());
        fs::remove_all(home);
        const fs::path local = home / "AppData/Local";
        firefox = home / "AppData/Roaming/Mozilla/Firefox/Profiles/ab12cd.default-release";
        firefoxCache = local / "Mozilla/Firefox/Profiles/ab12cd.default-release/cache2/entries/0A1B";
        browser_fixture::makeFirefoxProfile(home / "AppData/Roaming/Mozilla/Firefox", "Profiles/ab12cd.default-release",
                                            firefoxCache);
        edgeData = local / "Microsoft/Edge/User Data";
        edge = edgeData / "Default";
        edgeCache = edge / "Cache/Cache_Data/data_0";
        browser_fixture::makeChromiumProfile(edge, edgeCache);
    }
    void TearDown() override { fs::remove_all(home); }

    std::string homeText() const { return browser_fixture::utf8(home); }

    fs::path home, firefox, firefoxCache, edgeData, edge, edgeCache;
};

TEST_F(BrowserProfilesOnWindows, FirefoxAndEdgeProfilesAreCleanedBookmarksStay)
{
    auto traces = quaylo::platform::openBrowserTraces(homeText());
    for (const auto &problems : {traces->clearCookies(), traces->clearCache([](const std::string &) { return true; }),
                                 traces->clearTypedUrls()})
        EXPECT_TRUE(problems.empty()) << problems.front();
    for (const auto &problem : traces->clearHistory())
        EXPECT_EQ(problem.find("AppData"), std::string::npos) << problem;

    browser_fixture::expectFirefoxCleaned(firefox, firefoxCache);
    browser_fixture::expectChromiumCleaned(edge, edgeCache);
    EXPECT_TRUE(fs::is_directory(edge / "Cache")) << "the cache folder itself stays";
    EXPECT_FALSE(traces->hasDeferred());
}

TEST_F(BrowserProfilesOnWindows, ARunningEdgeIsCleanedOnceItHasEnded)
{
    // A running Edge holds its lockfile open without sharing; one left by a crash locks nothing.
    browser_fixture::write(home / "AppData/Roaming/Mozilla/Firefox/Profiles/ab12cd.default-release/parent.lock");
    const fs::path lockfile = edgeData / "lockfile";
    browser_fixture::write(lockfile);
    HANDLE running = CreateFileW(lockfile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);

    auto traces = quaylo::platform::openBrowserTraces(homeText());
    EXPECT_TRUE(traces->clearCookies().empty());
    EXPECT_EQ(browser_fixture::count(firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies"), 0);
    EXPECT_EQ(browser_fixture::count(edge / "Network/Cookies", "SELECT count(*) FROM cookies"), 1);
    ASSERT_TRUE(traces->hasDeferred());
    EXPECT_TRUE(traces->finishDeferred().empty());
    EXPECT_TRUE(traces->hasDeferred()) << "Edge still runs";

    CloseHandle(running);
    EXPECT_TRUE(traces->finishDeferred().empty());
    EXPECT_FALSE(traces->hasDeferred());
    EXPECT_EQ(browser_fixture::count(edge / "Network/Cookies", "SELECT count(*) FROM cookies"), 0);
}

} // namespace
