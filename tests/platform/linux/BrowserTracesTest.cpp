// The Linux browser clean-up on a home folder made here: real SQLite files shaped like Firefox's
// and Chromium's, cache folders and the lock links a running browser holds.
#include "platform/BrowserTraces.h"

#include "../BrowserProfileFixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using quaylo::platform::openBrowserTraces;

using namespace browser_fixture;

namespace {

const auto everything = [](const std::string &) { return true; };

// A process that stands for a running browser until it is ended.
class StandInBrowser
{
public:
    StandInBrowser()
    {
        m_pid = fork();
        if (m_pid == 0) {
            pause();
            _exit(0);
        }
    }
    ~StandInBrowser() { end(); }
    pid_t pid() const { return m_pid; }
    void end()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

class BrowserTracesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("quaylo-browser-home-" + std::to_string(getpid()));
        fs::remove_all(home);
        makeFirefoxProfile();
        makeChromiumProfile();
    }
    void TearDown() override { fs::remove_all(home); }

    void makeFirefoxProfile()
    {
        firefox = home / ".mozilla/firefox/ab12cd.default-esr";
        firefoxCache = home / ".cache/mozilla/firefox/ab12cd.default-esr/cache2/entries/0A1B";
        browser_fixture::makeFirefoxProfile(home / ".mozilla/firefox", "ab12cd.default-esr", firefoxCache);
    }

    void makeChromiumProfile()
    {
        chromium = home / ".config/chromium/Default";
        chromiumCache = home / ".cache/chromium/Default/Cache/Cache_Data/data_0";
        browser_fixture::makeChromiumProfile(chromium, chromiumCache);
    }

    fs::path home, firefox, firefoxCache, chromium, chromiumCache;
};

TEST_F(BrowserTracesTest, CookiesHistoryAndCacheGoBookmarksStay)
{
    auto traces = openBrowserTraces(home.string());
    for (const auto &problems : {traces->clearCookies(), traces->clearCache(everything), traces->clearHistory(), traces->clearTypedUrls()})
        EXPECT_TRUE(problems.empty()) << problems.front();

    expectFirefoxCleaned(firefox, firefoxCache);
    expectChromiumCleaned(chromium, chromiumCache);
    EXPECT_TRUE(fs::is_directory(home / ".cache/chromium/Default")) << "the cache folder itself stays";
    EXPECT_FALSE(traces->hasDeferred());
}

TEST_F(BrowserTracesTest, TypedAddressesAloneKeepTheHistory)
{
    auto traces = openBrowserTraces(home.string());
    EXPECT_TRUE(traces->clearTypedUrls().empty());
    EXPECT_EQ(count(firefox / "places.sqlite", "SELECT sum(typed) FROM moz_places"), 0);
    EXPECT_EQ(count(firefox / "places.sqlite", "SELECT count(*) FROM moz_places"), 2);
    EXPECT_EQ(count(firefox / "places.sqlite", "SELECT count(*) FROM moz_historyvisits"), 3);
    EXPECT_EQ(count(chromium / "History", "SELECT sum(typed_count) FROM urls"), 0);
    EXPECT_EQ(count(chromium / "History", "SELECT count(*) FROM visits"), 2);
}

TEST_F(BrowserTracesTest, AProfileInUseWaitsUntilItsBrowserEnds)
{
    StandInBrowser browser;
    fs::create_symlink("127.0.1.1:+" + std::to_string(browser.pid()), firefox / "lock");
    // Chromium's lock is left over from a crash: its pid is gone.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    fs::create_symlink("kiosk-pc-" + std::to_string(gone), home / ".config/chromium/SingletonLock");

    auto traces = openBrowserTraces(home.string());
    EXPECT_TRUE(traces->clearCookies().empty());
    EXPECT_TRUE(traces->clearHistory().empty());
    EXPECT_EQ(count(firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies"), 2);
    EXPECT_EQ(count(firefox / "places.sqlite", "SELECT count(*) FROM moz_historyvisits"), 3);
    EXPECT_EQ(count(chromium / "Network/Cookies", "SELECT count(*) FROM cookies"), 0);
    ASSERT_TRUE(traces->hasDeferred());

    EXPECT_TRUE(traces->finishDeferred().empty());
    EXPECT_TRUE(traces->hasDeferred()) << "the browser still runs";
    EXPECT_EQ(count(firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies"), 2);

    browser.end();
    EXPECT_TRUE(traces->finishDeferred().empty());
    EXPECT_FALSE(traces->hasDeferred());
    EXPECT_EQ(count(firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies"), 0);
    EXPECT_EQ(count(firefox / "places.sqlite", "SELECT count(*) FROM moz_historyvisits"), 0);
}

TEST_F(BrowserTracesTest, DroppingWhatWaitsNamesTheProfileAndLeavesItAlone)
{
    StandInBrowser browser;
    fs::create_symlink("127.0.1.1:+" + std::to_string(browser.pid()), firefox / "lock");
    auto traces = openBrowserTraces(home.string());
    traces->clearCookies();
    const auto dropped = traces->dropDeferred();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped.front().find("ab12cd.default-esr"), std::string::npos);
    browser.end();
    EXPECT_TRUE(traces->finishDeferred().empty());
    EXPECT_EQ(count(firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies"), 2);
}

TEST_F(BrowserTracesTest, BadFilesAreReportedAndTheRestIsStillCleaned)
{
    write(firefox / "cookies.sqlite", "this is not a database");
    fs::remove_all(home / ".cache/chromium/Default");
    fs::create_directories(home / "elsewhere");
    write(home / "elsewhere/keep");
    fs::create_directory_symlink(home / "elsewhere", home / ".cache/chromium/Default");

    auto traces = openBrowserTraces(home.string());
    const auto cookieProblems = traces->clearCookies();
    ASSERT_EQ(cookieProblems.size(), 1u) << cookieProblems.back();
    EXPECT_NE(cookieProblems.front().find("cookies.sqlite"), std::string::npos);
    EXPECT_EQ(count(chromium / "Network/Cookies", "SELECT count(*) FROM cookies"), 0);

    const auto cacheProblems = traces->clearCache(everything);
    ASSERT_EQ(cacheProblems.size(), 1u);
    EXPECT_TRUE(fs::exists(home / "elsewhere/keep")) << "a linked cache folder is not followed";
    EXPECT_TRUE(fs::is_empty(home / ".cache/mozilla/firefox/ab12cd.default-esr"));
}

TEST_F(BrowserTracesTest, AHomeWithoutBrowsersHasNothingToDo)
{
    auto traces = openBrowserTraces((home / "nobody").string());
    EXPECT_TRUE(traces->clearCookies().empty());
    EXPECT_TRUE(traces->clearCache(everything).empty());
    EXPECT_FALSE(traces->hasDeferred());
}

} // namespace
