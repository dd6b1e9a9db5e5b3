/*
 * Finds the Firefox and Chromium-family profiles in a home folder, those of Flatpak browsers
 * included, and tells whether a running browser holds one. The search and the lock test are handed
 * to BrowserProfileTraces as callbacks; the search also names the lock link, which differs between
 * the two families.
 */
#include "platform/BrowserTraces.h"

#include "platform/BrowserProfileTraces.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

// The symlink a running browser holds names its pid: Firefox "<ip>:+<pid>", Chromium
// "<host>-<pid>". A link that does not name a live process is left over from a crash and locks
// nothing.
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
    // The rest of the link must be a number and nothing else. Zero is refused because kill() would
    // take it for the caller's own process group, which exists.
    if (errno != 0 || end == text.c_str() + separator + 1 || *end != '\0' || pid <= 0)
        return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means that it does,
    // under another account.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<BrowserProfile> findProfiles(const fs::path &home)
{
    std::vector<BrowserProfile> profiles;
    const auto add = [&profiles](std::vector<BrowserProfile> more) {
        profiles.insert(profiles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    // A Chromium profile's cache is the folder of the same name under the browser's cache folder.
    const auto chromium = [&add](const fs::path &root, const fs::path &cacheRoot) {
        // For .config/chromium/Default this gives .cache/chromium/Default. The callback holds
        // cacheRoot by reference, so it must not be called after chromiumProfiles() has returned.
        add(chromiumProfiles(root, "SingletonLock", [&cacheRoot](const fs::path &profile) {
            return std::vector<fs::path>{cacheRoot / profile.filename()};
        }));
    };
    const fs::path flatpak = home / ".var/app";
    add(firefoxProfiles(home / ".mozilla/firefox", home / ".cache/mozilla/firefox", "lock"));
    add(firefoxProfiles(flatpak / "org.mozilla.firefox/.mozilla/firefox",
                        flatpak / "org.mozilla.firefox/cache/mozilla/firefox", "lock"));
    for (const char *name : {"chromium", "google-chrome", "microsoft-edge"})
        chromium(home / ".config" / name, home / ".cache" / name);
    chromium(flatpak / "org.chromium.Chromium/config/chromium", flatpak / "org.chromium.Chromium/cache/chromium");
    chromium(flatpak / "com.google.Chrome/config/google-chrome", flatpak / "com.google.Chrome/cache/google-chrome");
    return profiles;
}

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
    // The home folder is settled here, once, so a later change of HOME has no effect; the profiles
    // are searched for anew at each call of the callback.
    return std::make_unique<BrowserProfileTraces>([home = homeOf(homeDirectory)] { return findProfiles(home); },
                                                  lockHeldByLiveProcess);
}

} // namespace quaylo::platform
