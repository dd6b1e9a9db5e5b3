/*
 * Lists the machine's serial ports and writes to an open one within a time limit. The list starts
 * with the stable by-id names, followed by the USB, ACM and real on-board devices that no by-id
 * link already covers. Writing goes on until all bytes are taken, an error occurs or the deadline
 * passes.
 */
#include "platform/SerialPorts.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include <poll.h>
#include <unistd.h>

namespace quaylo::platform {

namespace {

namespace fs = std::filesystem;

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// An on-board port the kernel found hardware for: the 8250 driver lists 32 of them, the missing
// ones with type 0.
bool isRealPort(const fs::path &ttyClass)
{
    std::ifstream type(ttyClass / "type");
    int value = 0;
    return fs::exists(ttyClass / "device") && (type >> value) && value != 0;
}

} // namespace

// The root is only where the folders are looked up; the returned paths start at /dev whatever it
// is. A missing folder adds no ports.
std::vector<std::string> serialPorts(const std::string &root)
{
    std::vector<std::string> ports;
    std::set<std::string> named; // devices already reached through a stable name
    std::error_code error;
    const fs::path byId = fs::path(root) / "dev/serial/by-id";
    std::vector<std::string> stable;
    for (const auto &entry : fs::directory_iterator(byId, error)) {
        stable.push_back("/dev/serial/by-id/" + entry.path().filename().string());
        // A link to ../../ttyUSB0 records ttyUSB0, which keeps that device out of the second part
        // of the list. A link that cannot be read is still listed.
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error)
            named.insert(target.filename().string());
    }
    std::sort(stable.begin(), stable.end());
    ports.insert(ports.end(), stable.begin(), stable.end());

    std::vector<std::string> devices;
    for (const auto &entry : fs::directory_iterator(fs::path(root) / "sys/class/tty", error)) {
        const std::string name = entry.path().filename().string();
        const bool wanted = startsWith(name, "ttyUSB") || startsWith(name, "ttyACM") || (startsWith(name, "ttyS") && isRealPort(entry.path()));
        if (wanted && !named.contains(name))
            devices.push_back(name);
    }
    // By kind, then by number: ttyUSB2 before ttyUSB10.
    const auto split = [](const std::string &name) {
        // ttyUSB10 becomes ("ttyUSB", 10) and sorts after ("ttyUSB", 2); compared as text it would
        // come first.
        const auto digits = name.find_first_of("0123456789");
        const std::string kind = name.substr(0, digits);
        return std::make_pair(kind, digits == std::string::npos ? 0UL : std::stoul(name.substr(digits)));
    };
    std::sort(devices.begin(), devices.end(), [&](const std::string &a, const std::string &b) { return split(a) < split(b); });
    for (const std::string &device : devices)
        ports.push_back("/dev/" + device);
    return ports;
}

std::chrono::milliseconds serialReadPollInterval()
{
    return std::chrono::milliseconds::zero();
}

bool writeSerialNow(std::intptr_t port, std::string_view bytes, std::chrono::milliseconds timeout)
{
    // The descriptor does not block: what the line cannot take yet is waited for with poll().
    const int fd = static_cast<int>(port);
    // One deadline covers the whole call, however many writes it takes. A write is tried before
    // the time is checked, so even a zero timeout sends what the line can take at once.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // Whole milliseconds only: 0.7 ms left counts as 0 and ends the call with false, though
        // earlier bytes may have gone out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd writable{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) < 0)
            return false;
    }
    return true;
}

} // namespace quaylo::platform
