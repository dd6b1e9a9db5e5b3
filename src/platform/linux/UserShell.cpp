#include "platform/UserShell.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quaylo::platform {

namespace {

std::optional<uid_t> invokingUid()
{
    for (const char *name : {"PKEXEC_UID", "SUDO_UID"}) {
        const char *text = std::getenv(name);
        if (!text || !*text)
            continue;
        char *end = nullptr;
        const unsigned long uid = std::strtoul(text, &end, 10);
        if (*end == '\0' && uid != 0)
            return static_cast<uid_t>(uid);
    }
    return std::nullopt;
}

// Starts the program in a grandchild, so nothing is left to reap, and waits only for the child.
bool spawnDetached(const std::vector<std::string> &arguments, const std::vector<std::string> &environment)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string fromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(name) + "=" + value : std::string();
}

} // namespace

bool openAsInvokingUser(const std::string &target, std::string &error)
{
    error.clear();
    if (target.empty() || target.front() == '-') {
        error = "nothing to open";
        return false;
    }
    std::vector<std::string> environment;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LANG"}) {
        if (std::string entry = fromEnvironment(name); !entry.empty())
            environment.push_back(std::move(entry));
    }
    if (geteuid() != 0) {
        for (const char *name : {"HOME", "PATH", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"}) {
            if (std::string entry = fromEnvironment(name); !entry.empty())
                environment.push_back(std::move(entry));
        }
        if (!spawnDetached({"/usr/bin/xdg-open", target}, environment)) {
            error = "xdg-open could not be started";
            return false;
        }
        return true;
    }
    const std::optional<uid_t> uid = invokingUid();
    const passwd *user = uid ? getpwuid(*uid) : nullptr;
    if (!user) {
        error = "run as root without sudo or pkexec: nothing is opened as root";
        return false;
    }
    const std::string runtime = "/run/user/" + std::to_string(*uid);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus");
    // runuser sets HOME, USER and the groups of that user, and drops every right of root.
    if (!spawnDetached({"/usr/sbin/runuser", "-u", user->pw_name, "--", "/usr/bin/xdg-open", target}, environment)) {
        error = "runuser could not be started";
        return false;
    }
    return true;
}

} // namespace quaylo::platform
