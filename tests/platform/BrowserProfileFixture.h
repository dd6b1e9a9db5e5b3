#pragma once

// Browser profiles made in a folder of the test's own: real SQLite files shaped like Firefox's and
// Chromium's, with their caches, laid out where each system's browsers keep them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace browser_fixture {

namespace fs = std::filesystem;

inline std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline void exec(const fs::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(utf8(file).c_str(), &db), SQLITE_OK);
    char *message = nullptr;
    const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(status, SQLITE_OK) << text;
}

inline long long count(const fs::path &file, const std::string &query)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(utf8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

inline void write(const fs::path &file, const std::string &text = "x")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A Firefox profile listed in root/profiles.ini as iniPath (relative), and a file in its cache.
inline void makeFirefoxProfile(const fs::path &root, const std::string &iniPath, const fs::path &cacheFile)
{
    const fs::path profile = root / fs::path(std::u8string(iniPath.begin(), iniPath.end()));
    fs::create_directories(profile);
    write(root / "profiles.ini",
          "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default-esr\nIsRelative=1\nPath=" + iniPath + "\n");
    exec(profile / "cookies.sqlite",
         "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, host TEXT, name TEXT, value TEXT);"
         "INSERT INTO moz_cookies (host, name, value) VALUES ('.shop.example', 'sid', 'secret'), ('.mail.example', "
         "'a', 'b');");
    exec(profile / "places.sqlite",
         "PRAGMA journal_mode = WAL;"
         "CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, host TEXT);"
         "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, visit_count INTEGER, last_visit_date INTEGER,"
         " typed INTEGER, origin_id INTEGER);"
         "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, place_id INTEGER, visit_date INTEGER);"
         "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, fk INTEGER, title TEXT);"
         "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT, place_id INTEGER);"
         "CREATE TABLE moz_inputhistory (place_id INTEGER, input TEXT);"
         "INSERT INTO moz_origins VALUES (1, 'site.example'), (2, 'bank.example');"
         "INSERT INTO moz_places VALUES (1, 'https://site.example/', 4, 99, 1, 1), (2, 'https://bank.example/', 2, 98, "
         "1, 2);"
         "INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (1, 5), (1, 6), (2, 7);"
         "INSERT INTO moz_bookmarks VALUES (10, NULL, 'menu'), (11, 1, 'Site');"
         "INSERT INTO moz_inputhistory VALUES (2, 'ban');");
    exec(profile / "formhistory.sqlite",
         "CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT, value TEXT);"
         "INSERT INTO moz_formhistory (fieldname, value) VALUES ('email', 'someone@example.org');");
    write(profile / "sessionstore.jsonlz4");
    write(profile / "sessionstore-backups/recovery.jsonlz4");
    write(cacheFile);
}

// A Chromium profile ("Default", "Profile 1", ...) and a file in its cache.
inline void makeChromiumProfile(const fs::path &profile, const fs::path &cacheFile)
{
    write(profile / "Preferences", "{}");
    write(profile / "Bookmarks", "{\"roots\":{}}");
    write(profile / "Visited Links");
    write(profile / "Sessions/Session_13300000000000000");
    fs::create_directories(profile / "Network");
    exec(profile / "Network/Cookies", "CREATE TABLE cookies (host_key TEXT, name TEXT, value TEXT);"
                                      "INSERT INTO cookies VALUES ('.shop.example', 'sid', 'secret');");
    exec(profile / "History", "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT, typed_count INTEGER);"
                              "CREATE TABLE visits (id INTEGER PRIMARY KEY, url INTEGER);"
                              "INSERT INTO urls VALUES (1, 'https://site.example/', 3);"
                              "INSERT INTO visits (url) VALUES (1), (1);");
    write(cacheFile);
}

// After cookies, cache, history and typed addresses were cleaned: the traces are gone, the
// bookmarks and settings are not.
inline void expectFirefoxCleaned(const fs::path &profile, const fs::path &cacheFile)
{
    const struct
    {
        const char *file;
        const char *query;
        long long expected;
    } rows[] = {
        {"cookies.sqlite", "SELECT count(*) FROM moz_cookies", 0},
        {"places.sqlite", "SELECT count(*) FROM moz_historyvisits", 0},
        {"places.sqlite", "SELECT count(*) FROM moz_inputhistory", 0},
        // The bookmarked place stays, without its visits; the other goes with its origin.
        {"places.sqlite", "SELECT count(*) FROM moz_places", 1},
        {"places.sqlite", "SELECT visit_count + typed + ifnull(last_visit_date, 0) FROM moz_places WHERE id = 1", 0},
        {"places.sqlite", "SELECT count(*) FROM moz_bookmarks", 2},
        {"places.sqlite", "SELECT count(*) FROM moz_origins", 1},
        {"formhistory.sqlite", "SELECT count(*) FROM moz_formhistory", 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(count(profile / row.file, row.query), row.expected) << row.file << ": " << row.query;
    EXPECT_FALSE(fs::exists(profile / "sessionstore.jsonlz4"));
    EXPECT_TRUE(fs::is_empty(profile / "sessionstore-backups"));
    EXPECT_FALSE(fs::exists(cacheFile));
}

inline void expectChromiumCleaned(const fs::path &profile, const fs::path &cacheFile)
{
    EXPECT_EQ(count(profile / "Network/Cookies", "SELECT count(*) FROM cookies"), 0);
    EXPECT_EQ(count(profile / "History", "SELECT count(*) FROM urls"), 0);
    EXPECT_EQ(count(profile / "History", "SELECT count(*) FROM visits"), 0);
    EXPECT_FALSE(fs::exists(profile / "Visited Links"));
    EXPECT_TRUE(fs::is_empty(profile / "Sessions"));
    EXPECT_TRUE(fs::exists(profile / "Bookmarks"));
    EXPECT_TRUE(fs::exists(profile / "Preferences"));
    EXPECT_FALSE(fs::exists(cacheFile));
}

} // namespace browser_fixture
