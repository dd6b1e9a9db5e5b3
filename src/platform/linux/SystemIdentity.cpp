#include "platform/SystemIdentity.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quaylo::platform {

namespace {

std::vector<char> entryBuffer()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(size > 0 ? static_cast<std::size_t>(size) : 16384);
}

bool isMemberOf(const char *groupName, uid_t uid)
{
    group entry{};
    group *result = nullptr;
    std::vector<char> buffer(65536);
    if (getgrnam_r(groupName, &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return false;
    passwd user{};
    passwd *found = nullptr;
    std::vector<char> userBuffer = entryBuffer();
    if (getpwuid_r(uid, &user, userBuffer.data(), userBuffer.size(), &found) == 0 && found) {
        if (found->pw_gid == result->gr_gid)
            return true;
        for (char **member = result->gr_mem; member && *member; ++member) {
            if (std::string(*member) == found->pw_name)
                return true;
        }
    }
    return false;
}

class FileLock : public InstanceLock
{
public:
    explicit FileLock(int fd) : m_fd(fd) {}
    ~FileLock() override { close(m_fd); } // closing drops the lock

private:
    int m_fd;
};

} // namespace

std::string computerName()
{
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return std::string(name.data());
}

std::string userName()
{
    std::vector<char> buffer = entryBuffer();
    passwd entry{};
    passwd *result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return {};
    return std::string(result->pw_name);
}

std::string userSid()
{
    // The identifier authority Windows itself uses for Unix users.
    return "S-1-22-1-" + std::to_string(geteuid());
}

bool isAdministrator()
{
    const uid_t uid = geteuid();
    return uid == 0 || isMemberOf("sudo", uid) || isMemberOf("wheel", uid);
}

bool runsWithAdministratorRights()
{
    return geteuid() == 0;
}

bool is32BitProcessOn64BitSystem()
{
    return false;
}

std::string shutdownHelperFileName()
{
    return "quaylo-shutdown";
}

std::string companionProgramFileName()
{
    return "qycontrol";
}

std::unique_ptr<InstanceLock> acquireInstanceLock(const std::string &name, std::string &error)
{
    error.clear();
    // An advisory lock on a file: the kernel drops it when the holder dies, so nothing stays stuck.
    std::string safeName;
    for (const char c : name)
        safeName += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    // Root without a runtime folder (pkexec clears it) keeps its lock where no other user can
    // place a file first.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? runtime : geteuid() == 0 ? "/run" : "/tmp";
    const std::string path = folder + "/quaylo-" + safeName + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            error = "cannot lock " + path + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    return std::make_unique<FileLock>(fd);
}

} // namespace quaylo::platform
