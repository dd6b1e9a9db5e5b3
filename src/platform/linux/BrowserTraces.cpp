#include "platform/BrowserTraces.h"

#include "platform/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <system_error>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

enum Trace : unsigned { Cookies = 1, Cache = 2, History = 4, TypedUrls = 8 };
enum class Engine { Firefox, Chromium };

struct Profile
{
    Engine engine = Engine::Firefox;
    fs::path folder;
    fs::path cache;    // the profile's cache folder outside the profile
    fs::path lockLink; // the symlink a running browser holds, naming its pid
};

// One change to a database, made only when every table it names is there: the browsers add and
// drop tables between versions.
struct Edit
{
    const char *sql;
    std::initializer_list<const char *> tables;
};

// Firefox: "<ip>:+<pid>"; Chromium: "<host>-<pid>". A link that does not name a live process is
// left over from a crash and locks nothing.
bool lockHeldByLiveProcess(const fs::path &link)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    if (error)
        return false;
    const std::string text = target.string();
    const auto separator = text.find_last_of("+-");
    if (separator == std::string::npos)
        return false;
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(text.c_str() + separator + 1, &end, 10);
    if (errno != 0 || end == text.c_str() + separator + 1 || *end != '\0' || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// profiles.ini: [ProfileN] sections with Path= and IsRelative=.
std::vector<fs::path> firefoxProfileFolders(const fs::path &root)
{
    std::ifstream ini(root / "profiles.ini");
    std::vector<fs::path> folders;
    bool inProfile = false;
    std::optional<std::string> path;
    bool relative = true;
    const auto finishSection = [&] {
        if (inProfile && path && !path->empty())
            folders.push_back(relative ? root / *path : fs::path(*path));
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

std::vector<Profile> firefoxProfiles(const fs::path &root, const fs::path &cacheRoot)
{
    std::vector<Profile> profiles;
    for (const fs::path &folder : firefoxProfileFolders(root)) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            continue;
        profiles.push_back({Engine::Firefox, folder, cacheRoot / folder.filename(), folder / "lock"});
    }
    return profiles;
}

// Every folder with a Preferences file is a profile ("Default", "Profile 1", ...); one lock
// covers the whole user data folder.
std::vector<Profile> chromiumProfiles(const fs::path &root, const fs::path &cacheRoot)
{
    std::vector<Profile> profiles;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(root, error)) {
        std::error_code inner;
        if (entry.is_directory(inner) && !entry.is_symlink(inner) && fs::exists(entry.path() / "Preferences", inner))
            profiles.push_back({Engine::Chromium, entry.path(), cacheRoot / entry.path().filename(), root / "SingletonLock"});
    }
    return profiles;
}

std::vector<Profile> findProfiles(const fs::path &home)
{
    std::vector<Profile> profiles;
    const auto add = [&profiles](std::vector<Profile> more) {
        profiles.insert(profiles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    const fs::path flatpak = home / ".var/app";
    add(firefoxProfiles(home / ".mozilla/firefox", home / ".cache/mozilla/firefox"));
    add(firefoxProfiles(flatpak / "org.mozilla.firefox/.mozilla/firefox", flatpak / "org.mozilla.firefox/cache/mozilla/firefox"));
    for (const char *name : {"chromium", "google-chrome"}) {
        add(chromiumProfiles(home / ".config" / name, home / ".cache" / name));
    }
    add(chromiumProfiles(flatpak / "org.chromium.Chromium/config/chromium", flatpak / "org.chromium.Chromium/cache/chromium"));
    add(chromiumProfiles(flatpak / "com.google.Chrome/config/google-chrome", flatpak / "com.google.Chrome/cache/google-chrome"));
    return profiles;
}

class ProfileCleaner
{
public:
    ProfileCleaner(const Profile &profile, CleanProblems &problems) : m_profile(profile), m_problems(problems) {}

    void clean(unsigned traces)
    {
        if (m_profile.engine == Engine::Firefox)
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
        if (traces & Cache)
            emptyFolder(m_profile.cache);
        if (traces & History) {
            // Bookmarked places and keyword targets stay: the bookmarks point at them.
            edit("places.sqlite",
                 {{"DELETE FROM moz_historyvisits", {"moz_historyvisits"}},
                  {"DELETE FROM moz_inputhistory", {"moz_inputhistory"}},
                  {"DELETE FROM moz_places WHERE id NOT IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)"
                   " AND id NOT IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)",
                   {"moz_places", "moz_bookmarks", "moz_keywords"}},
                  {"UPDATE moz_places SET visit_count = 0, last_visit_date = NULL, typed = 0", {"moz_places"}},
                  {"DELETE FROM moz_annos WHERE place_id NOT IN (SELECT id FROM moz_places)", {"moz_annos", "moz_places"}},
                  {"DELETE FROM moz_places_metadata", {"moz_places_metadata"}},
                  {"DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places)", {"moz_origins", "moz_places"}}});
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
        if (traces & Cache)
            emptyFolder(m_profile.cache);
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

    void problem(const fs::path &path, const std::string &what) { m_problems.push_back(path.string() + ": " + what); }

    // All edits of one file in one transaction; deleted rows are overwritten, not just unlinked.
    void edit(const char *relativePath, std::initializer_list<Edit> edits)
    {
        const fs::path path = m_profile.folder / relativePath;
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            return; // a browser that never stored this kind of trace
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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
                if (std::all_of(change.tables.begin(), change.tables.end(), [db](const char *table) { return hasTable(db, table); }))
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

    const Profile &m_profile;
    CleanProblems &m_problems;
};

class LinuxBrowserTraces : public BrowserTraces
{
public:
    explicit LinuxBrowserTraces(fs::path home) : m_home(std::move(home)) {}

    CleanProblems clearCookies() override { return clear(Cookies); }
    // The browsers' cache files are not searchable by address; the kiosk only ever clears all.
    CleanProblems clearCache(const std::function<bool(const std::string &)> &) override { return clear(Cache); }
    CleanProblems clearHistory() override { return clear(History); }
    CleanProblems clearTypedUrls() override { return clear(TypedUrls); }

    CleanProblems finishDeferred() override
    {
        CleanProblems problems;
        for (auto it = m_deferred.begin(); it != m_deferred.end();) {
            const auto &[profile, traces] = it->second;
            if (lockHeldByLiveProcess(profile.lockLink)) {
                ++it;
                continue;
            }
            ProfileCleaner(profile, problems).clean(traces);
            it = m_deferred.erase(it);
        }
        return problems;
    }

    bool hasDeferred() const override { return !m_deferred.empty(); }

    CleanProblems dropDeferred() override
    {
        CleanProblems dropped;
        for (const auto &[folder, entry] : m_deferred)
            dropped.push_back(folder.string() + ": its browser still runs, not cleaned");
        m_deferred.clear();
        return dropped;
    }

private:
    CleanProblems clear(Trace trace)
    {
        CleanProblems problems;
        for (const Profile &profile : findProfiles(m_home)) {
            if (lockHeldByLiveProcess(profile.lockLink)) {
                auto &entry = m_deferred.try_emplace(profile.folder, profile, 0u).first->second;
                entry.second |= trace;
                continue;
            }
            ProfileCleaner(profile, problems).clean(trace);
        }
        return problems;
    }

    fs::path m_home;
    std::map<fs::path, std::pair<Profile, unsigned>> m_deferred;
};

fs::path homeOf(const std::string &homeDirectory)
{
    if (!homeDirectory.empty())
        return homeDirectory;
    const char *home = std::getenv("HOME");
    return home ? fs::path(home) : fs::path();
}

} // namespace

std::unique_ptr<BrowserTraces> openBrowserTraces(const std::string &homeDirectory)
{
    return std::make_unique<LinuxBrowserTraces>(homeOf(homeDirectory));
}

} // namespace quaylo::platform
