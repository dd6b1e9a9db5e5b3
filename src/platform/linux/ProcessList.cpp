/*
 * Lists the processes of one account from /proc, names their programs and kills them. An account
 * is a user id in decimal text, and a process counts as its own when the /proc/PID folder has that
 * owner. The calls that take a process id check the owner again, since an id from an earlier list
 * may by now belong to another process. Malformed account ids and vanished processes give empty
 * results or false.
 */
#include "platform/ProcessList.h"

#include "platform/linux/Pidfd.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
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
    // State is field 3 and the parent field 4, so the 17 fields from 5 to 21 are skipped and the
    // next read gives field 22.
    for (int field = 5; field < 22 && fields >> skipped; ++field) {
    }
    fields >> process.started;
    process.parent = static_cast<std::uint32_t>(ppid);
    return !fields.fail();
}

template <typename Number>
std::optional<Number> wholeNumber(const std::string &text)
{
    Number value{};
    const auto [end, parsed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "1000" passes, while "12a" stops before its end, and "-1"
    // for an unsigned Number or a value too big for it fails to parse.
    if (parsed != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<uid_t> ownerOf(const std::filesystem::path &folder)
{
    struct stat owner
    {};
    if (stat(folder.c_str(), &owner) != 0)
        return std::nullopt;
    return owner.st_uid;
}

std::vector<AccountProcess> processesOf(uid_t uid)
{
    std::vector<AccountProcess> processes;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto pid = wholeNumber<std::uint32_t>(entry.path().filename().string());
        // Entries that are not numbers, such as /proc/meminfo, are passed over. A process gone
        // since the listing has no owner, and an empty optional never equals a uid.
        if (!pid || ownerOf(entry.path()) != uid)
            continue;
        AccountProcess process;
        process.pid = *pid;
        if (readStat(entry.path(), process))
            processes.push_back(std::move(process));
    }
    return processes;
}

std::filesystem::path processFolder(std::uint32_t pid)
{
    return std::filesystem::path("/proc") / std::to_string(pid);
}

} // namespace

std::vector<AccountProcess> processesOfThisAccount()
{
    return processesOf(geteuid());
}

std::vector<AccountProcess> processesOfAccount(const std::string &accountId)
{
    const auto uid = wholeNumber<uid_t>(accountId);
    return uid ? processesOf(*uid) : std::vector<AccountProcess>{};
}

std::string executableOfAccountProcess(std::uint32_t pid, const std::string &accountId)
{
    const auto uid = wholeNumber<uid_t>(accountId);
    const std::filesystem::path folder = processFolder(pid);
    if (!uid || pid == 0 || ownerOf(folder) != *uid)
        return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink(folder / "exe", error);
    return error ? std::string() : file.string();
}

bool endAccountProcess(std::uint32_t pid, const std::string &accountId)
{
    const auto uid = wholeNumber<uid_t>(accountId);
    if (!uid || pid == 0)
        return false;
    // The descriptor holds the process itself: once it is open, the owner read next is that
    // process's, unless it ended in between, which the signal through the descriptor then tells.
    const int process = openPidfd(static_cast<pid_t>(pid));
    if (process < 0)
        return false;
    bool ended = false;
    // Signal 0 delivers nothing and only tells whether the process still exists. It must come
    // after the owner is read: success means the id had not passed to another process by then.
    if (ownerOf(processFolder(pid)) == *uid && signalPidfd(process, 0) == 0)
        ended = signalPidfd(process, SIGKILL) == 0;
    close(process);
    return ended;
}

} // namespace quaylo::platform
