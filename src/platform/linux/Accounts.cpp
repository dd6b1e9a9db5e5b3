/*
 * Lists the machine's login accounts and turns one into a locked kiosk account. Listing reads the
 * passwd and shadow databases and login.defs; changes go through the system's account tools, run
 * one after another and each waited for. makeKioskAccount() stops at the first step that fails and
 * leaves the earlier ones in place. An account it has finished no longer appears in
 * enabledAccounts(), as its shell is not a login shell.
 */
#include "platform/Accounts.h"

#include <grp.h>
#include <pwd.h>
#include <shadow.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char **environ;

namespace quaylo::platform {

namespace {

constexpr char kKioskGroup[] = "quaylo-kiosk";
constexpr char kNoLoginShell[] = "/usr/sbin/nologin";
constexpr char kSerialGroup[] = "dialout";

// Looks only at the group's member list, so an account that has the group as its primary one is
// not found. A group that does not exist has no members.
bool inGroup(const std::string &name, const char *groupName)
{
    const group *entry = getgrnam(groupName);
    for (char **member = entry ? entry->gr_mem : nullptr; member && *member; ++member) {
        if (name == *member)
            return true;
    }
    return false;
}

// UID_MIN and UID_MAX of login.defs, Debian's defaults when missing.
std::pair<unsigned long, unsigned long> userUidRange()
{
    unsigned long low = 1000, high = 60000;
    std::ifstream defs("/etc/login.defs");
    std::string line;
    while (std::getline(defs, line)) {
        std::istringstream words(line);
        std::string key;
        unsigned long value = 0;
        if (!(words >> key >> value))
            continue;
        // A commented-out line such as "#UID_MIN 500" has another key and is passed over; when a
        // key appears twice, the last value holds.
        if (key == "UID_MIN")
            low = value;
        else if (key == "UID_MAX")
            high = value;
    }
    return {low, high};
}

bool isLoginShell(const std::string &shell)
{
    return !shell.empty() && shell.find("nologin") == std::string::npos && shell != "/bin/false" && shell != "/usr/bin/false";
}

bool isLocked(const char *name)
{
    // usermod --lock puts a "!" before the password hash, and that is what is tested here. Without
    // a readable shadow entry the account counts as not locked.
    const spwd *shadow = getspnam(name);
    return shadow && shadow->sp_pwdp && shadow->sp_pwdp[0] == '!';
}

bool run(const std::vector<std::string> &command, std::string &error)
{
    std::vector<char *> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string &word : command)
        arguments.push_back(const_cast<char *>(word.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The others point into the
    // strings of `command`, which must stay unchanged until the spawn.
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        error = "cannot run " + command[0];
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    error = command[0] + " failed for " + command.back();
    return false;
}

class PasswdAccounts : public Accounts
{
public:
    std::vector<std::string> enabledAccounts() override
    {
        const auto [low, high] = userUidRange();
        std::vector<std::string> names;
        setpwent();
        while (const passwd *entry = getpwent()) {
            // Uid 0 is left out even if login.defs sets UID_MIN to 0.
            if (entry->pw_uid == 0 || entry->pw_uid < low || entry->pw_uid > high || !isLoginShell(entry->pw_shell ? entry->pw_shell : ""))
                continue;
            if (!isLocked(entry->pw_name))
                names.emplace_back(entry->pw_name);
        }
        endpwent();
        return names;
    }

    bool makeKioskAccount(const std::string &name, const std::string &, std::string &error) override
    {
        if (!isAccountName(name)) {
            error = "not an account name: " + name;
            return false;
        }
        // useradd and usermod refuse a group that does not exist, so it is made first.
        if (!getgrnam(kKioskGroup) && !run({"groupadd", "--system", kKioskGroup}, error))
            return false;
        // No login shell: the account runs the kiosk session and nothing a customer could start
        // from a terminal or over the network.
        const bool made =
            getpwnam(name.c_str())
                ? run({"usermod", "--append", "--groups", kKioskGroup, "--shell", kNoLoginShell, name}, error)
                : run({"useradd", "--create-home", "--shell", kNoLoginShell, "--groups", kKioskGroup, name}, error);
        // The acceptors' serial ports are the kiosk program's (its own account); a customer's
        // program must not reach them.
        if (made && inGroup(name, kSerialGroup) && !run({"gpasswd", "--delete", name, kSerialGroup}, error))
            return false;
        // There must be an account to lock, so this follows useradd; it also locks one that
        // existed before with a password.
        return made && run({"usermod", "--lock", name}, error);
    }
};

} // namespace

std::unique_ptr<Accounts> openAccounts()
{
    return std::make_unique<PasswdAccounts>();
}

std::optional<std::string> accountId(const std::string &name)
{
    if (!isAccountName(name))
        return std::nullopt;
    // Finds an account whatever its uid range or shell; the id is the uid in decimal, such as
    // "1001".
    const passwd *entry = getpwnam(name.c_str());
    return entry ? std::optional(std::to_string(entry->pw_uid)) : std::nullopt;
}

} // namespace quaylo::platform
