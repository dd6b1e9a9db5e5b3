#include "platform/BrowserProfileTraces.h"

#include "platform/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <system_error>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

enum Trace : unsigned { Cookies = 1, Cache = 2, History = 4, TypedUrls = 8 };

// UTF-8 on both systems: SQLite takes its file names so, and Windows paths may hold any letter.
std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path fromUtf8(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

// One change to a database, made only when every table it names is there: the browsers add and
// drop tables between versions.
struct Edit
{
    const char *sql;
    std::initializer_list<const char *> tables;
};

class ProfileCleaner
{
public:
    ProfileCleaner(const BrowserProfile &profile, CleanProblems &problems) : m_profile(profile), m_problems(problems) {}

    void clean(unsigned traces)
    {
        if (traces & Cache) {
            for (const fs::path &cache : m_profile.caches)
                emptyFolder(cache);
        }
        if (m_profile.engine == BrowserProfile::Engine::Firefox)
            cleanFirefox(traces);
        else
            cleanChromium(traces);
    }

private:
    void cleanFirefox(unsigned traces)
    {
        if (traces & Cookies) {
            edit("cookies.sqlite", {{"DELETE FROM moz_cookies", {"moz_cookies"}}});
            removeSessionStore(); // it holds the session cookies of the open tabs
        }
        if (traces & History) {
            // Bookmarked places and keyword targets stay: the bookmarks point at them.
            edit("places.sqlite",
                 {{"DELETE FROM moz_historyvisits", {"moz_historyvisits"}},
                  {"DELETE FROM moz_inputhistory", {"moz_inputhistory"}},
                  {"DELETE FROM moz_places WHERE id NOT IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)"
                   " AND id NOT IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)",
                   {"moz_places", "moz_bookmarks", "moz_keywords"}},
                  {"UPDATE moz_places SET visit_count = 0, last_visit_date = NULL, typed = 0", {"moz_places"}},
                  {"DELETE FROM moz_annos WHERE place_id NOT IN (SELECT id FROM moz_places)",
                   {"moz_annos", "moz_places"}},
                  {"DELETE FROM moz_places_metadata", {"moz_places_metadata"}},
                  {"DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places)",
                   {"moz_origins", "moz_places"}}});
            edit("formhistory.sqlite", {{"DELETE FROM moz_formhistory", {"moz_formhistory"}}});
            removeSessionStore();
        }
        if (traces & TypedUrls) {
            edit("places.sqlite", {{"UPDATE moz_places SET typed = 0", {"moz_places"}},
                                   {"DELETE FROM moz_inputhistory", {"moz_inputhistory"}}});
        }
    }

    void cleanChromium(unsigned traces)
    {
        if (traces & Cookies) {
            for (const char *file : {"Cookies", "Network/Cookies"})
                edit(file, {{"DELETE FROM cookies", {"cookies"}}});
        }
        if (traces & History) {
            // Bookmarks live in their own JSON file and are not touched.
            edit("History", {{"DELETE FROM visits", {"visits"}},
                             {"DELETE FROM visit_source", {"visit_source"}},
                             {"DELETE FROM urls", {"urls"}},
                             {"DELETE FROM keyword_search_terms", {"keyword_search_terms"}},
                             {"DELETE FROM segment_usage", {"segment_usage"}},
                             {"DELETE FROM segments", {"segments"}},
                             {"DELETE FROM downloads_url_chains", {"downloads_url_chains"}},
                             {"DELETE FROM downloads", {"downloads"}}});
            edit("Top Sites", {{"DELETE FROM top_sites", {"top_sites"}}, {"DELETE FROM thumbnails", {"thumbnails"}}});
            edit("Shortcuts", {{"DELETE FROM omni_box_shortcuts", {"omni_box_shortcuts"}}});
            removeFile(m_profile.folder / "Visited Links");
            for (const char *file : {"Current Session", "Current Tabs", "Last Session", "Last Tabs"})
                removeFile(m_profile.folder / file);
            emptyFolder(m_profile.folder / "Sessions");
        }
        if (traces & TypedUrls) {
            edit("History", {{"UPDATE urls SET typed_count = 0", {"urls"}},
                             {"DELETE FROM keyword_search_terms", {"keyword_search_terms"}}});
            edit("Shortcuts", {{"DELETE FROM omni_box_shortcuts", {"omni_box_shortcuts"}}});
            edit("Network Action Predictor", {{"DELETE FROM network_action_predictor", {"network_action_predictor"}}});
        }
    }

    void problem(const fs::path &path, const std::string &what) { m_problems.push_back(utf8(path) + ": " + what); }

    // All edits of one file in one transaction; deleted rows are overwritten, not just unlinked.
    void edit(const char *relativePath, std::initializer_list<Edit> edits)
    {
        const fs::path path = m_profile.folder / fs::path(relativePath);
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            return; // a browser that never stored this kind of trace
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(utf8(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            problem(path, db ? sqlite3_errmsg(db) : "cannot open");
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 1000);
        const auto run = [&](const char *sql) {
            char *message = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
                return true;
            problem(path, std::string(sql) + ": " + (message ? message : "failed"));
            sqlite3_free(message);
            return false;
        };
        if (run("PRAGMA secure_delete = ON") && run("BEGIN IMMEDIATE")) {
            bool ok = true;
            for (const Edit &change : edits) {
                if (std::all_of(change.tables.begin(), change.tables.end(),
                                [db](const char *table) { return hasTable(db, table); }))
                    ok = run(change.sql) && ok;
            }
            run(ok ? "COMMIT" : "ROLLBACK");
            // A journal in WAL mode would keep the old pages until the next checkpoint.
            run("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        sqlite3_close(db);
    }

    static bool hasTable(sqlite3 *db, const char *table)
    {
        SqliteStatement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        query.bind(1, std::string(table));
        return query.step() == SQLITE_ROW;
    }

    void removeFile(const fs::path &path)
    {
        std::error_code error;
        fs::remove(path, error);
        if (error)
            problem(path, error.message());
    }

    // The folder stays; what is in it goes. A folder that is itself a link is not followed.
    void emptyFolder(const fs::path &folder)
    {
        std::error_code error;
        if (fs::is_symlink(folder, error)) {
            problem(folder, "is a link, left alone");
            return;
        }
        if (!fs::is_directory(folder, error))
            return;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
            std::error_code inner;
            fs::remove_all(entry.path(), inner);
            if (inner)
                problem(entry.path(), inner.message());
        }
        if (error)
            problem(folder, error.message());
    }

    void removeSessionStore()
    {
        removeFile(m_profile.folder / "sessionstore.jsonlz4");
        emptyFolder(m_profile.folder / "sessionstore-backups");
    }

    const BrowserProfile &m_profile;
    CleanProblems &m_problems;
};

// profiles.ini: [ProfileN] sections with Path= (UTF-8, "/" between folders) and IsRelative=.
std::vector<fs::path> firefoxProfileFolders(const fs::path &root)
{
    std::ifstream ini(root / "profiles.ini");
    std::vector<fs::path> folders;
    bool inProfile = false;
    std::optional<std::string> path;
    bool relative = true;
    const auto finishSection = [&] {
        if (inProfile && path && !path->empty())
            folders.push_back(relative ? root / fromUtf8(*path) : fromUtf8(*path));
        path.reset();
        relative = true;
    };
    std::string line;
    while (std::getline(ini, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('[')) {
            finishSection();
            inProfile = line.starts_with("[Profile");
        } else if (line.starts_with("Path=")) {
            path = line.substr(5);
        } else if (line.starts_with("IsRelative=")) {
            relative = line.substr(11) != "0";
        }
    }
    finishSection();
    return folders;
}

} // namespace

std::vector<BrowserProfile> firefoxProfiles(const fs::path &root, const fs::path &cacheRoot, const char *lockName)
{
    std::vector<BrowserProfile> profiles;
    for (const fs::path &folder : firefoxProfileFolders(root)) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            continue;
        const fs::path name = folder.lexically_normal().filename();
        profiles.push_back({BrowserProfile::Engine::Firefox, folder, {cacheRoot / name}, folder / lockName});
    }
    return profiles;
}

std::vector<BrowserProfile> chromiumProfiles(const fs::path &root, const char *lockName,
                                             const std::function<std::vector<fs::path>(const fs::path &)> &cachesOf)
{
    std::vector<BrowserProfile> profiles;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(root, error)) {
        std::error_code inner;
        if (entry.is_directory(inner) && !entry.is_symlink(inner) && fs::exists(entry.path() / "Preferences", inner))
            profiles.push_back(
                {BrowserProfile::Engine::Chromium, entry.path(), cachesOf(entry.path()), root / lockName});
    }
    return profiles;
}

BrowserProfileTraces::BrowserProfileTraces(Finder find, LockCheck lockHeld)
    : m_find(std::move(find)),
      m_lockHeld(std::move(lockHeld))
{}

CleanProblems BrowserProfileTraces::clearCookies()
{
    return clear(Cookies);
}

CleanProblems BrowserProfileTraces::clearCache(const std::function<bool(const std::string &)> &)
{
    return clear(Cache);
}

CleanProblems BrowserProfileTraces::clearHistory()
{
    return clear(History);
}

CleanProblems BrowserProfileTraces::clearTypedUrls()
{
    return clear(TypedUrls);
}

CleanProblems BrowserProfileTraces::finishDeferred()
{
    CleanProblems problems;
    for (auto it = m_deferred.begin(); it != m_deferred.end();) {
        const auto &[profile, traces] = it->second;
        if (m_lockHeld(profile.lock)) {
            ++it;
            continue;
        }
        ProfileCleaner(profile, problems).clean(traces);
        it = m_deferred.erase(it);
    }
    return problems;
}

bool BrowserProfileTraces::hasDeferred() const
{
    return !m_deferred.empty();
}

CleanProblems BrowserProfileTraces::dropDeferred()
{
    CleanProblems dropped;
    for (const auto &[folder, entry] : m_deferred)
        dropped.push_back(utf8(folder) + ": its browser still runs, not cleaned");
    m_deferred.clear();
    return dropped;
}

CleanProblems BrowserProfileTraces::clear(unsigned traces)
{
    CleanProblems problems;
    for (const BrowserProfile &profile : m_find()) {
        if (m_lockHeld(profile.lock)) {
            m_deferred.try_emplace(profile.folder, profile, 0u).first->second.second |= traces;
            continue;
        }
        ProfileCleaner(profile, problems).clean(traces);
    }
    return problems;
}

} // namespace quaylo::platform
