#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// The computer's drives as far as the media locks care: removable volumes (USB sticks, memory
// cards; not optical drives, floppies, loop or mapper devices) and the CD drives.
class Drives
{
public:
    enum class Change { Arrived, Removed };
    // A volume, by name ("E:"; "/dev/sdb1"); `removable` when the system calls its drive removable
    // (a USB hard disk arrives too, but is not).
    using Watcher = std::function<void(Change change, const std::string &volume, bool removable)>;

    virtual ~Drives() = default;

    // The removable volumes now, in name order.
    virtual std::vector<std::string> removableVolumes() = 0;
    // The CD drives now ("D"; "/dev/sr0").
    virtual std::vector<std::string> cdDrives() = 0;

    // Reports arrivals and removals from now on, on the caller's thread: Windows from its message
    // loop; elsewhere the caller watches changeDescriptor() and calls takeChanges() when it is
    // readable.
    virtual void startWatch(Watcher watcher) = 0;
    virtual int changeDescriptor() { return -1; }
    virtual void takeChanges() {}

    // Prevents or allows the removal of the medium in one CD drive; the drive stays held while
    // locked. False, with the reason, when the drive could not be reached.
    virtual bool lockMediaRemoval(const std::string &drive, bool lock, std::string &error) = 0;
};

// Drive letters whose bit is set in a logical-drives mask (bit 0 = A) and whose type is `wanted`:
// as volumes ("E:"; A and B, the floppy drives, never) or as letters alone ("D").
inline std::vector<std::string> drivesOfType(std::uint32_t mask, const std::function<unsigned(char letter)> &typeOf, unsigned wanted,
                                             bool asVolumes)
{
    std::vector<std::string> drives;
    for (int bit = 0; bit < 26; ++bit) {
        const char letter = static_cast<char>('A' + bit);
        if (!(mask & (1u << bit)) || typeOf(letter) != wanted || (asVolumes && bit < 2))
            continue;
        drives.push_back(asVolumes ? std::string{letter, ':'} : std::string(1, letter));
    }
    return drives;
}

// Null, with the reason, when the system's drive service cannot be reached.
std::unique_ptr<Drives> openDrives(std::string &error);

} // namespace quaylo::platform
