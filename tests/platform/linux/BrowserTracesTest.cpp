// The Linux browser clean-up on a home folder made here: real SQLite files shaped like Firefox's
// and Chromium's, cache folders and the lock links a running browser holds.
#include "platform/BrowserTraces.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using quaylo::platform::openBrowserTraces;

namespace {

const auto everything = [](const std::string &) { return true; };

void exec(const fs::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char *message = nullptr;
    const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(status, SQLITE_OK) << text;
}

long long count(const fs::path &file, const std::string &query)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

void write(const fs::path &file, const std::string &text = "x")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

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
        fs::create_directories(firefox);
        write(home / ".mozilla/firefox/profiles.ini",
              "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default-esr\nIsRelative=1\nPath=ab12cd.default-esr\n");
        exec(firefox / "cookies.sqlite",
             "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, host TEXT, name TEXT, value TEXT);"
             "INSERT INTO moz_cookies (host, name, value) VALUES ('.shop.example', 'sid', 'secret'), ('.mail.example', 'a', 'b');");
        exec(firefox / "places.sqlite",
             "PRAGMA journal_mode = WAL;"
             "CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, host TEXT);"
             "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, visit_count INTEGER, last_visit_date INTEGER,"
             " typed INTEGER, origin_id INTEGER);"
             "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER, visit_date INTEGER);"
             "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, fk INTEGER, title TEXT);"
             "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT, place_id INTEGER);"
             "CREATE TABLE moz_inputhistory (place_id INTEGER, input TEXT);"
             "INSERT INTO moz_origins VALUES (1, 'site.example'), (2, 'bank.example');"
             "INSERT INTO moz_places VALUES (1, 'https://site.example/', 4, 99, 1, 1), (2, 'https://bank.example/', 2, 98, 1, 2);"
             "INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (1, 5), (1, 6), (2, 7);"
             "INSERT INTO moz_bookmarks VALUES (10, NULL, 'menu'), (11, 1, 'Site');"
             "INSERT INTO moz_inputhistory VALUES (2, 'ban');");
        exec(firefox / "formhistory.sqlite",
             "CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT, value TEXT);"
             "INSERT INTO moz_formhistory (fieldname, value) VALUES ('email', 'someone@example.org');");
        write(firefox / "sessionstore.jsonlz4");
        write(firefox / "sessionstore-backups/recovery.jsonlz4");
        write(home / ".cache/mozilla/firefox/ab12cd.default-esr/cache2/entries/0A1B");
    }

    void makeChromiumProfile()
    {
        chromium = home / ".config/chromium/Default";
        write(chromium / "Preferences", "{}");
        write(chromium / "Bookmarks", "{\"roots\":{}}");
        write(chromium / "Visited Links");
        write(chromium / "Sessions/Session_13300000000000000");
        fs::create_directories(chromium / "Network");
        exec(chromium / "Network/Cookies",
             "CREATE TABLE cookies (host_key TEXT, name TEXT, value TEXT);"
             "INSERT INTO cookies VALUES ('.shop.example', 'sid', 'secret');");
        exec(chromium / "History",
             "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT, typed_count INTEGER);"
             "CREATE TABLE visits (id INTEGER PRIMARY KEY, url INTEGER);"
             "INSERT INTO urls VALUES (1, 'https://site.example/', 3);"
             "INSERT INTO visits (url) VALUES (1), (1);");
        write(home / ".cache/chromium/Default/Cache/Cache_Data/data_0");
    }

    fs::path home, firefox, chromium;
};

TEST_F(BrowserTracesTest, CookiesHistoryAndCacheGoBookmarksStay)
{
    auto traces = openBrowserTraces(home.string());
    for (const auto &problems : {traces->clearCookies(), traces->clearCache(everything), traces->clearHistory(), traces->clearTypedUrls()})
        EXPECT_TRUE(problems.empty()) << problems.front();

    const struct
    {
        fs::path file;
        const char *query;
        long long expected;
    } rows[] = {
        {firefox / "cookies.sqlite", "SELECT count(*) FROM moz_cookies", 0},
        {firefox / "places.sqlite", "SELECT count(*) FROM moz_historyvisits", 0},
        {firefox / "places.sqlite", "SELECT count(*) FROM moz_inputhistory", 0},
        // The bookmarked place stays, without its visits; the other goes with its origin.
        {firefox / "places.sqlite", "SELECT count(*) FROM moz_places", 1},
        {firefox / "places.sqlite", "SELECT visit_count + typed + ifnull(last_visit_date, 0) FROM moz_places WHERE id = 1", 0},
        {firefox / "places.sqlite", "SELECT count(*) FROM moz_bookmarks", 2},
        {firefox / "places.sqlite", "SELECT count(*) FROM moz_origins", 1},
        {firefox / "formhistory.sqlite", "SELECT count(*) FROM moz_formhistory", 0},
        {chromium / "Network/Cookies", "SELECT count(*) FROM cookies", 0},
        {chromium / "History", "SELECT count(*) FROM urls", 0},
        {chromium / "History", "SELECT count(*) FROM visits", 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(count(row.file, row.query), row.expected) << row.file << ": " << row.query;
    EXPECT_FALSE(fs::exists(firefox / "sessionstore.jsonlz4"));
    EXPECT_TRUE(fs::is_empty(firefox / "sessionstore-backups"));
    EXPECT_TRUE(fs::is_empty(home / ".cache/mozilla/firefox/ab12cd.default-esr"));
    EXPECT_FALSE(fs::exists(chromium / "Visited Links"));
    EXPECT_TRUE(fs::is_empty(chromium / "Sessions"));
    EXPECT_TRUE(fs::exists(chromium / "Bookmarks"));
    EXPECT_TRUE(fs::exists(chromium / "Preferences"));
    EXPECT_TRUE(fs::is_empty(home / ".cache/chromium/Default"));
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
