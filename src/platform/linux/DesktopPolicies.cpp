#include "platform/DesktopPolicies.h"

#include "platform/linux/SystemFile.h"

#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

extern char **environ;

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

// The group whose members the rules restrict: the kiosk's account is in it.
constexpr char kKioskGroup[] = "quaylo-kiosk";

// dconf keys of the kiosk session ("quaylo" database), each also locked.
struct DconfKey
{
    const char *check;
    const char *path;
    const char *key;
    const char *value;
};
constexpr DconfKey kDconfKeys[] = {
    {"12", "org/gnome/desktop/lockdown", "disable-command-line", "true"},
    {"17", "org/gnome/desktop/lockdown", "disable-log-out", "true"},
    {"17", "org/gnome/desktop/lockdown", "disable-user-switching", "true"},
    {"23", "org/gnome/desktop/media-handling", "automount", "false"},
    {"23", "org/gnome/desktop/media-handling", "automount-open", "false"},
    {"23", "org/gnome/desktop/media-handling", "autorun-never", "true"},
    {"34", "org/gnome/desktop/lockdown", "disable-application-handlers", "true"},
    {"48", "org/gnome/desktop/lockdown", "disable-lock-screen", "true"},
};

// polkit actions the kiosk group is refused, by the start of their id.
struct PolkitDenial
{
    const char *check;
    const char *action;
};
constexpr PolkitDenial kPolkitDenials[] = {
    {"27", "org.opensuse.cupspkhelper.mechanism."},
    {"30", "org.freedesktop.packagekit."},
    {"36", "org.freedesktop.NetworkManager."},
    {"37", "org.freedesktop.NetworkManager."},
    {"38", "org.freedesktop.NetworkManager."},
    {"39", "org.freedesktop.NetworkManager."},
    {"40", "org.freedesktop.NetworkManager."},
    {"41", "org.freedesktop.NetworkManager."},
    {"43", "org.freedesktop.packagekit."},
    {"46", "org.freedesktop.packagekit.system-update"},
    {"46", "org.freedesktop.packagekit.trigger-offline-update"},
    {"49", "org.freedesktop.accounts.change-own-password"},
    {"49", "org.freedesktop.accounts.change-own-user-data"},
};

// Browser policies: the name and its JSON value.
struct BrowserPolicy
{
    const char *check;
    const char *name;
    const char *value;
};
constexpr BrowserPolicy kChromiumPolicies[] = {
    {"29", "PasswordManagerEnabled", "false"},
    {"44", "AutofillAddressEnabled", "false"},
    {"44", "AutofillCreditCardEnabled", "false"},
    {"44", "DeveloperToolsAvailability", "2"},
    {"44", "DownloadRestrictions", "3"},
    {"44", "AllowFileSelectionDialogs", "false"},
};
constexpr BrowserPolicy kFirefoxPolicies[] = {
    {"29", "PasswordManagerEnabled", "false"},
    {"29", "OfferToSaveLogins", "false"},
    {"44", "AutofillAddressEnabled", "false"},
    {"44", "AutofillCreditCardEnabled", "false"},
    {"44", "DisableDeveloperTools", "true"},
    {"44", "DisableFormHistory", "true"},
};

// The checks that restrict parts of Windows a Linux kiosk session does not have; the kiosk's own
// locks (keyboard, window manager) cover what they stand for.
struct WithoutCounterpart
{
    const char *check;
    const char *what;
};
constexpr WithoutCounterpart kWithoutCounterpart[] = {
    {"1", "desktop icons (Recycle Bin, Network)"}, {"2", "display settings"}, {"3", "Explorer's saved settings"},
    {"4", "Active Desktop"}, {"5", "My Computer"}, {"6", "My Documents"}, {"7", "taskbar bands, personal folders"},
    {"8", "taskbar and Start menu settings"}, {"9", "Start menu entries"}, {"10", "Start menu: more programs"},
    {"11", "Start menu: frequent programs"}, {"13", "Start menu: search"}, {"14", "Start menu: help"},
    {"15", "Start menu: common groups"}, {"16", "taskbar toolbars"}, {"18", "Start menu: shut down"},
    {"19", "taskbar clock"}, {"20", "notification area"}, {"21", "Start menu: pinned and recent items"},
    {"22", "Explorer: folder options, context menus, tabs"}, {"24", "Recycle Bin"}, {"25", "CD burning"},
    {"26", "file dialogs' places bar, network browsing"}, {"28", "Control Panel"}, {"31", "Task Manager"},
    {"32", "registry editor"}, {"33", "MMC snap-ins"}, {"35", "Task Scheduler"}, {"42", "Windows Media Player"},
    {"45", "Messenger"}, {"47", "Internet Explorer's context menu"}, {"50", "pop-ups at boot"},
};

constexpr char kDconfDatabase[] = "etc/dconf/db";
constexpr char kDconfKeyFile[] = "etc/dconf/db/quaylo.d/00-quaylo-policies";
constexpr char kDconfLockFile[] = "etc/dconf/db/quaylo.d/locks/00-quaylo-policies";
constexpr char kPolkitRules[] = "etc/polkit-1/rules.d/60-quaylo-policies.rules";
constexpr char kChromiumFile[] = "etc/chromium/policies/managed/quaylo.json";
constexpr char kFirefoxFile[] = "etc/firefox/policies/policies.json";
// Firefox reads one policy file: while Quaylo's policies are merged into an administrator's own,
// that file is kept here as it was, and put back when they go.
constexpr char kFirefoxKept[] = "etc/firefox/policies/policies.json.quaylo-kept";
constexpr char kMadeByQuaylo[] = "\"_madeByQuayloFromChecks\"";

// "9, 12, 23": the check ids in their numbers' order.
std::string joined(const std::set<std::string> &ids)
{
    std::vector<std::string> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string text;
    for (const std::string &id : sorted)
        text += (text.empty() ? "" : ", ") + id;
    return text;
}

template <typename Entry, std::size_t N>
std::set<std::string> checksUsed(const Entry (&table)[N], const std::set<std::string> &inForce)
{
    std::set<std::string> used;
    for (const Entry &entry : table) {
        if (inForce.contains(entry.check))
            used.insert(entry.check);
    }
    return used;
}

std::string dconfKeys(const std::set<std::string> &inForce, bool locks)
{
    std::map<std::string, std::vector<const DconfKey *>> byPath;
    for (const DconfKey &entry : kDconfKeys) {
        if (inForce.contains(entry.check))
            byPath[entry.path].push_back(&entry);
    }
    if (byPath.empty())
        return {};
    std::ostringstream text;
    text << "# Made by the Quaylo terminal service from policy checks " << joined(checksUsed(kDconfKeys, inForce))
         << "; do not edit.\n";
    for (const auto &[path, entries] : byPath) {
        if (!locks)
            text << "\n[" << path << "]\n";
        for (const DconfKey *entry : entries) {
            if (locks)
                text << "/" << path << "/" << entry->key << "\n";
            else
                text << entry->key << "=" << entry->value << "\n";
        }
    }
    return text.str();
}

std::string polkitRules(const std::set<std::string> &inForce)
{
    std::set<std::string> actions;
    for (const PolkitDenial &entry : kPolkitDenials) {
        if (inForce.contains(entry.check))
            actions.insert(entry.action);
    }
    if (actions.empty())
        return {};
    std::ostringstream text;
    text << "// Made by the Quaylo terminal service from policy checks " << joined(checksUsed(kPolkitDenials, inForce))
         << "; do not edit.\n"
         << "polkit.addRule(function (action, subject) {\n"
         << "    if (!subject.isInGroup(\"" << kKioskGroup << "\"))\n"
         << "        return polkit.Result.NOT_HANDLED;\n"
         << "    var denied = [\n";
    for (const std::string &action : actions)
        text << "        \"" << action << "\",\n";
    text << "    ];\n"
         << "    for (var i = 0; i < denied.length; i++) {\n"
         << "        var prefix = denied[i];\n"
         << "        if (action.id == prefix || (prefix.charAt(prefix.length - 1) == \".\" && action.id.indexOf(prefix) == 0))\n"
         << "            return polkit.Result.NO;\n"
         << "    }\n"
         << "    return polkit.Result.NOT_HANDLED;\n"
         << "});\n";
    return text.str();
}

template <std::size_t N>
std::string browserPolicies(const BrowserPolicy (&table)[N], const std::set<std::string> &inForce, bool wrapped)
{
    std::vector<const BrowserPolicy *> entries;
    for (const BrowserPolicy &entry : table) {
        if (inForce.contains(entry.check))
            entries.push_back(&entry);
    }
    if (entries.empty())
        return {};
    // JSON has no comments: the checks are named in a key the browsers ignore.
    std::ostringstream text;
    const char *indent = wrapped ? "    " : "  ";
    text << "{\n";
    if (wrapped)
        text << "  \"policies\": {\n";
    text << indent << "\"_madeByQuayloFromChecks\": \"" << joined(checksUsed(table, inForce)) << "\"";
    for (const BrowserPolicy *entry : entries)
        text << ",\n" << indent << "\"" << entry->name << "\": " << entry->value;
    text << "\n";
    if (wrapped)
        text << "  }\n";
    text << "}\n";
    return text.str();
}

// A small reader of JSON text: enough to find the top-level "policies" object of a policy file
// and the names it sets, without changing a byte of it.
class JsonScan
{
public:
    explicit JsonScan(const std::string &text) : m_text(text) {}

    // Where the "policies" object's contents begin (just after its brace), and the names set in it.
    bool findPolicies(std::size_t &inside, std::set<std::string> &names)
    {
        if (!skipSpace() || m_text[m_at] != '{')
            return false;
        ++m_at;
        std::string key;
        while (skipSpace() && m_text[m_at] != '}') {
            if (!string(&key) || !skipSpace() || m_text[m_at++] != ':' || !skipSpace())
                return false;
            if (key == "policies" && m_text[m_at] == '{') {
                inside = ++m_at;
                while (skipSpace() && m_text[m_at] != '}') {
                    std::string name;
                    if (!string(&name) || !skipSpace() || m_text[m_at++] != ':' || !value() || !skipSpace())
                        return false;
                    names.insert(name);
                    if (m_text[m_at] == ',')
                        ++m_at;
                }
                return m_at < m_text.size();
            }
            if (!value() || !skipSpace())
                return false;
            if (m_text[m_at] == ',')
                ++m_at;
        }
        return false;
    }

    // Whether the object that begins at `inside` has nothing in it.
    bool emptyFrom(std::size_t inside)
    {
        m_at = inside;
        return skipSpace() && m_text[m_at] == '}';
    }

private:
    bool skipSpace()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        return m_at < m_text.size();
    }

    bool string(std::string *content)
    {
        if (m_text[m_at] != '"')
            return false;
        const std::size_t start = ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2U : 1U;
        if (m_at >= m_text.size())
            return false;
        if (content)
            *content = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }

    bool value()
    {
        constexpr int kDeepest = 64;
        int depth = 0;
        do {
            if (!skipSpace())
                return false;
            const char c = m_text[m_at];
            if (c == '"') {
                if (!string(nullptr))
                    return false;
            } else if (c == '{' || c == '[') {
                if (++depth > kDeepest)
                    return false;
                ++m_at;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return true;
                --depth;
                ++m_at;
            } else if (c == ',' || c == ':') {
                if (depth == 0)
                    return true;
                ++m_at;
            } else {
                while (m_at < m_text.size() && !std::strchr(",:}]\" \t\r\n", m_text[m_at]))
                    ++m_at;
            }
        } while (depth > 0);
        return true;
    }

    const std::string &m_text;
    std::size_t m_at = 0;
};

// The administrator's policy file with Quaylo's policies added to its "policies" object; those the
// administrator set stay as they are. Nothing when the file has no such object.
template <std::size_t N>
std::optional<std::string> mergedBrowserPolicies(const std::string &own, const BrowserPolicy (&table)[N],
                                                 const std::set<std::string> &inForce)
{
    std::size_t inside = 0;
    std::set<std::string> names;
    if (!JsonScan(own).findPolicies(inside, names))
        return std::nullopt;
    std::ostringstream added;
    added << "\n    " << kMadeByQuaylo << ": \"" << joined(checksUsed(table, inForce)) << "\"";
    for (const BrowserPolicy &entry : table) {
        if (inForce.contains(entry.check) && !names.contains(entry.name))
            added << ",\n    \"" << entry.name << "\": " << entry.value;
    }
    if (!JsonScan(own).emptyFrom(inside))
        added << ",";
    std::string merged = own;
    merged.insert(inside, added.str());
    return merged;
}

class LinuxDesktopPolicies : public DesktopPolicies
{
public:
    explicit LinuxDesktopPolicies(std::string root) : m_root(std::move(root)) {}

    bool enforce(const std::vector<std::string> &checkIds, std::string &error) override
    {
        std::set<std::string> inForce(checkIds.begin(), checkIds.end());
        bool ok = true;
        const bool keysChanged = place(kDconfKeyFile, dconfKeys(inForce, false), ok, error);
        const bool locksChanged = place(kDconfLockFile, dconfKeys(inForce, true), ok, error);
        if ((keysChanged || locksChanged) && !compileDconf(error))
            ok = false;
        place(kPolkitRules, polkitRules(inForce), ok, error);
        place(kChromiumFile, browserPolicies(kChromiumPolicies, inForce, false), ok, error);
        placeFirefox(inForce, ok, error);
        return ok;
    }

    std::vector<std::string> withoutEffect(const std::vector<std::string> &checkIds) const override
    {
        std::vector<std::string> none;
        for (const std::string &id : checkIds) {
            if (std::any_of(std::begin(kWithoutCounterpart), std::end(kWithoutCounterpart),
                            [&](const WithoutCounterpart &entry) { return id == entry.check; }))
                none.push_back(id);
        }
        return none;
    }

private:
    fs::path at(const char *relative) const { return fs::path(m_root) / relative; }

    // Writes `content` to the file (through a temporary file and a rename), or removes the file
    // when there is nothing to say; whether the file changed.
    bool place(const char *relative, const std::string &content, bool &ok, std::string &error)
    {
        const fs::path file = at(relative);
        std::error_code failure;
        if (content.empty()) {
            const bool removed = fs::remove(file, failure);
            if (failure)
                return note(ok, error, "cannot remove " + file.string() + ": " + failure.message());
            return removed;
        }
        if (std::string before; readWhole(file, before) && before == content)
            return false;
        std::string failed;
        if (!linux_files::replaceFile(file, content, failed))
            return note(ok, error, failed);
        return true;
    }

    // Firefox's one policy file: Quaylo's own, or the administrator's with Quaylo's merged in.
    // An administrator's file is never removed, and given back as it was when the checks go.
    void placeFirefox(const std::set<std::string> &inForce, bool &ok, std::string &error)
    {
        const fs::path file = at(kFirefoxFile);
        std::string current, own;
        const bool exists = readWhole(file, current);
        const bool administrators = exists && current.find(kMadeByQuaylo) == std::string::npos;
        bool hasOwn = administrators;
        if (administrators)
            own = current;
        else
            hasOwn = readWhole(at(kFirefoxKept), own);
        const std::string ours = browserPolicies(kFirefoxPolicies, inForce, true);
        if (!hasOwn) {
            place(kFirefoxFile, ours, ok, error);
            return;
        }
        if (ours.empty()) {
            if (!administrators)
                place(kFirefoxFile, own, ok, error);
            place(kFirefoxKept, {}, ok, error);
            return;
        }
        const std::optional<std::string> merged = mergedBrowserPolicies(own, kFirefoxPolicies, inForce);
        if (!merged) {
            note(ok, error, file.string() + " is the administrator's and has no \"policies\" object to add to; left as it is");
            return;
        }
        // The administrator's file is safe beside it before it is replaced.
        bool kept = true;
        place(kFirefoxKept, own, kept, error);
        if (kept)
            place(kFirefoxFile, *merged, ok, error);
        else
            ok = false;
    }

    static bool readWhole(const fs::path &file, std::string &content)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open())
            return false;
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    static bool note(bool &ok, std::string &error, const std::string &what)
    {
        ok = false;
        error += (error.empty() ? "" : "; ") + what;
        return false;
    }

    bool compileDconf(std::string &error)
    {
        const std::string database = at(kDconfDatabase).string();
        const char *arguments[] = {"dconf", "update", database.c_str(), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, "dconf", nullptr, nullptr, const_cast<char **>(arguments), environ) != 0) {
            error += (error.empty() ? "" : "; ") + std::string("cannot run dconf update (dconf-cli)");
            return false;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        error += (error.empty() ? "" : "; ") + std::string("dconf update failed for ") + database;
        return false;
    }

    std::string m_root;
};

} // namespace

std::unique_ptr<DesktopPolicies> openDesktopPolicies(const std::string &root)
{
    return std::make_unique<LinuxDesktopPolicies>(root);
}

} // namespace quaylo::platform
