#pragma once

#include "platform/BrowserTraces.h"

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace quaylo::platform {

// The browsers that keep their traces in SQLite files under a profile folder (Firefox and the
// Chromium family), on both systems: only where the profiles lie and how a running browser
// marks its own differ.
struct BrowserProfile
{
    enum class Engine { Firefox, Chromium };
    Engine engine = Engine::Firefox;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> caches; // emptied, never removed
    std::filesystem::path lock;                // what a running browser holds
};

// Firefox's profiles.ini: the profile folders it lists that exist; each one's cache is the folder
// of the same name under cacheRoot.
std::vector<BrowserProfile> firefoxProfiles(const std::filesystem::path &root, const std::filesystem::path &cacheRoot,
                                            const char *lockName);
// Chromium's user data folder: every folder with a Preferences file is a profile ("Default",
// "Profile 1", ...); one lock covers them all.
std::vector<BrowserProfile> chromiumProfiles(
    const std::filesystem::path &root, const char *lockName,
    const std::function<std::vector<std::filesystem::path>(const std::filesystem::path &profile)> &cachesOf);

// Cleans the profiles found at each call. A browser that still runs would write its traces back
// when it ends, so a profile whose lock is held is put off until a later finishDeferred().
class BrowserProfileTraces : public BrowserTraces
{
public:
    using Finder = std::function<std::vector<BrowserProfile>()>;
    using LockCheck = std::function<bool(const std::filesystem::path &lock)>;
    BrowserProfileTraces(Finder find, LockCheck lockHeld);

    CleanProblems clearCookies() override;
    // The browsers' cache files are not searchable by address: the cache goes whole.
    CleanProblems clearCache(const std::function<bool(const std::string &)> &takes) override;
    CleanProblems clearHistory() override;
    CleanProblems clearTypedUrls() override;
    CleanProblems finishDeferred() override;
    bool hasDeferred() const override;
    CleanProblems dropDeferred() override;

private:
    CleanProblems clear(unsigned traces);

    Finder m_find;
    LockCheck m_lockHeld;
    std::map<std::filesystem::path, std::pair<BrowserProfile, unsigned>> m_deferred;
};

} // namespace quaylo::platform
