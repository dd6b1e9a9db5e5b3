#include "platform/SystemIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace quaylo::platform {

std::string computerName()
{
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return std::string(name.data());
}

std::string userName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd *result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return {};
    return std::string(result->pw_name);
}

std::string shutdownHelperFileName()
{
    return "quaylo-shutdown";
}

} // namespace quaylo::platform
