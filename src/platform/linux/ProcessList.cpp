#include "platform/ProcessList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quaylo::platform {

namespace {

// /proc/PID/stat: "pid (comm) state ppid ... starttime(22nd) ..."; comm may hold blanks and
// parentheses, so the fields are read after its last ')'.
bool readStat(const std::filesystem::path &folder, AccountProcess &process)
{
    std::ifstream file(folder / "stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    process.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    std::uint64_t ppid = 0;
    fields >> state >> ppid;
    std::string skipped;
    for (int field = 5; field < 22 && fields >> skipped; ++field) {
    }
    fields >> process.started;
    process.parent = static_cast<std::uint32_t>(ppid);
    return !fields.fail();
}

} // namespace

std::vector<AccountProcess> processesOfThisAccount()
{
    std::vector<AccountProcess> processes;
    const uid_t self = geteuid();
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        std::uint32_t pid = 0;
        const auto [end, parsed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (parsed != std::errc() || end != name.data() + name.size())
            continue;
        struct stat owner {};
        if (stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != self)
            continue;
        AccountProcess process;
        process.pid = pid;
        if (readStat(entry.path(), process))
            processes.push_back(std::move(process));
    }
    return processes;
}

} // namespace quaylo::platform
