// Drives on Linux: UDisks2 over the system bus (DBUS_SYSTEM_BUS_ADDRESS when set), and the CD
// drives' door lock through the kernel.
#include "platform/Drives.h"

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

namespace quaylo::platform {

namespace {

constexpr const char *kUDisks = "org.freedesktop.UDisks2";
constexpr const char *kUDisksPath = "/org/freedesktop/UDisks2";
constexpr const char *kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char *kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char *kDrive = "org.freedesktop.UDisks2.Drive";

struct BlockInfo
{
    std::string device;
    std::string drive;
    bool hintIgnore = false;
};

struct DriveInfo
{
    bool removable = false;
    bool mediaRemovable = false;
    bool optical = false;
    bool floppy = false;
};

bool startsWith(const std::string &text, const char *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Skips one value of any type in a message.
int skip(sd_bus_message *message)
{
    return sd_bus_message_skip(message, nullptr);
}

// Reads a variant holding a boolean.
bool readBool(sd_bus_message *message, bool &value)
{
    int raw = 0;
    if (sd_bus_message_read(message, "v", "b", &raw) < 0)
        return false;
    value = raw != 0;
    return true;
}

class UDisksDrives : public Drives
{
public:
    explicit UDisksDrives(sd_bus *bus) : m_bus(bus) {}
    ~UDisksDrives() override
    {
        for (const auto &[drive, fd] : m_locked) {
            ioctl(fd, CDROM_LOCKDOOR, 0);
            close(fd);
        }
        sd_bus_slot_unref(m_added);
        sd_bus_slot_unref(m_removed);
        sd_bus_flush_close_unref(m_bus);
    }

    bool readAll(std::string &error)
    {
        sd_bus_error failure{};
        sd_bus_message *reply = nullptr;
        const int r = sd_bus_call_method(m_bus, kUDisks, kUDisksPath, kObjectManager, "GetManagedObjects", &failure, &reply, "");
        if (r < 0) {
            error = std::string("UDisks2 does not answer: ") + (failure.message ? failure.message : std::strerror(-r));
            sd_bus_error_free(&failure);
            return false;
        }
        if (sd_bus_message_enter_container(reply, 'a', "{oa{sa{sv}}}") >= 0) {
            while (sd_bus_message_enter_container(reply, 'e', "oa{sa{sv}}") > 0) {
                const char *path = nullptr;
                sd_bus_message_read(reply, "o", &path);
                readInterfaces(reply, path ? path : "");
                sd_bus_message_exit_container(reply);
            }
            sd_bus_message_exit_container(reply);
        }
        sd_bus_message_unref(reply);
        for (const std::string &volume : removableVolumes())
            m_reported.insert(volume);
        return true;
    }

    std::vector<std::string> removableVolumes() override
    {
        std::set<std::string> volumes;
        for (const auto &[path, block] : m_blocks) {
            if (isRemovableVolume(block))
                volumes.insert(block.device);
        }
        return {volumes.begin(), volumes.end()};
    }

    std::vector<std::string> cdDrives() override
    {
        std::set<std::string> drives;
        for (const auto &[path, block] : m_blocks) {
            const auto drive = m_drives.find(block.drive);
            if (drive != m_drives.end() && drive->second.optical && !block.device.empty())
                drives.insert(block.device);
        }
        return {drives.begin(), drives.end()};
    }

    void startWatch(Watcher watcher) override
    {
        m_watcher = std::move(watcher);
        if (!m_added) {
            sd_bus_match_signal(m_bus, &m_added, kUDisks, kUDisksPath, kObjectManager, "InterfacesAdded", &UDisksDrives::added, this);
            sd_bus_match_signal(m_bus, &m_removed, kUDisks, kUDisksPath, kObjectManager, "InterfacesRemoved", &UDisksDrives::removed, this);
        }
        takeChanges();
    }

    int changeDescriptor() override { return sd_bus_get_fd(m_bus); }

    void takeChanges() override
    {
        while (sd_bus_process(m_bus, nullptr) > 0) {
        }
    }

    bool lockMediaRemoval(const std::string &drive, bool lock, std::string &error) override
    {
        const auto held = m_locked.find(drive);
        if (!lock) {
            if (held == m_locked.end())
                return true;
            ioctl(held->second, CDROM_LOCKDOOR, 0);
            close(held->second);
            m_locked.erase(held);
            return true;
        }
        if (held != m_locked.end())
            return true;
        // Read access is all the request needs; the drive stays open while it is locked.
        const int fd = open(drive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot open " + drive + ": " + std::strerror(errno);
            return false;
        }
        if (ioctl(fd, CDROM_LOCKDOOR, 1) != 0) {
            error = drive + " cannot lock its door: " + std::strerror(errno);
            close(fd);
            return false;
        }
        m_locked.emplace(drive, fd);
        return true;
    }

private:
    // The removable volumes: a block the system shows whose drive takes its media out (a USB
    // stick, a card reader) and is neither an optical drive nor a floppy. Loop, mapper and
    // compressed-memory devices are never drives.
    bool isRemovableVolume(const BlockInfo &block) const
    {
        if (block.hintIgnore || block.device.empty() || startsWith(block.device, "/dev/loop") || startsWith(block.device, "/dev/dm-")
            || startsWith(block.device, "/dev/zram"))
            return false;
        const auto drive = m_drives.find(block.drive);
        return drive != m_drives.end() && (drive->second.removable || drive->second.mediaRemovable) && !drive->second.optical
               && !drive->second.floppy;
    }

    // a{sa{sv}}: the interfaces of one object and their properties.
    void readInterfaces(sd_bus_message *message, const std::string &path)
    {
        if (sd_bus_message_enter_container(message, 'a', "{sa{sv}}") < 0)
            return;
        while (sd_bus_message_enter_container(message, 'e', "sa{sv}") > 0) {
            const char *interface = nullptr;
            sd_bus_message_read(message, "s", &interface);
            const std::string name = interface ? interface : "";
            if (name == kBlock)
                readBlock(message, m_blocks[path]);
            else if (name == kDrive)
                readDrive(message, m_drives[path]);
            else
                skip(message);
            sd_bus_message_exit_container(message);
        }
        sd_bus_message_exit_container(message);
    }

    template <typename Read>
    static void readProperties(sd_bus_message *message, Read read)
    {
        if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0)
            return;
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char *property = nullptr;
            sd_bus_message_read(message, "s", &property);
            if (!read(std::string(property ? property : "")))
                skip(message);
            sd_bus_message_exit_container(message);
        }
        sd_bus_message_exit_container(message);
    }

    static void readBlock(sd_bus_message *message, BlockInfo &block)
    {
        readProperties(message, [&](const std::string &property) {
            if (property == "Device") {
                const void *bytes = nullptr;
                std::size_t size = 0;
                if (sd_bus_message_enter_container(message, 'v', "ay") < 0)
                    return false;
                if (sd_bus_message_read_array(message, 'y', &bytes, &size) >= 0 && bytes)
                    block.device = std::string(static_cast<const char *>(bytes), strnlen(static_cast<const char *>(bytes), size));
                sd_bus_message_exit_container(message);
                return true;
            }
            if (property == "Drive") {
                const char *drive = nullptr;
                if (sd_bus_message_read(message, "v", "o", &drive) < 0)
                    return false;
                block.drive = drive ? drive : "";
                return true;
            }
            if (property == "HintIgnore")
                return readBool(message, block.hintIgnore);
            return false;
        });
    }

    static void readDrive(sd_bus_message *message, DriveInfo &drive)
    {
        readProperties(message, [&](const std::string &property) {
            if (property == "Removable")
                return readBool(message, drive.removable);
            if (property == "MediaRemovable")
                return readBool(message, drive.mediaRemovable);
            if (property == "MediaCompatibility") {
                char **kinds = nullptr;
                if (sd_bus_message_enter_container(message, 'v', "as") < 0)
                    return false;
                if (sd_bus_message_read_strv(message, &kinds) >= 0 && kinds) {
                    for (char **kind = kinds; *kind; ++kind) {
                        drive.optical |= startsWith(*kind, "optical");
                        drive.floppy |= startsWith(*kind, "floppy");
                        std::free(*kind);
                    }
                    std::free(kinds);
                }
                sd_bus_message_exit_container(message);
                return true;
            }
            return false;
        });
    }

    // Reports what a change made of the removable volumes: a block may come before its drive.
    void report()
    {
        const std::vector<std::string> now = removableVolumes();
        const std::set<std::string> present(now.begin(), now.end());
        std::vector<std::string> gone;
        for (const std::string &volume : m_reported) {
            if (!present.contains(volume))
                gone.push_back(volume);
        }
        for (const std::string &volume : gone) {
            m_reported.erase(volume);
            if (m_watcher)
                m_watcher(Change::Removed, volume, true);
        }
        for (const std::string &volume : now) {
            if (m_reported.insert(volume).second && m_watcher)
                m_watcher(Change::Arrived, volume, true);
        }
    }

    static int added(sd_bus_message *message, void *self, sd_bus_error *)
    {
        auto *drives = static_cast<UDisksDrives *>(self);
        const char *path = nullptr;
        if (sd_bus_message_read(message, "o", &path) >= 0 && path) {
            drives->readInterfaces(message, path);
            drives->report();
        }
        return 0;
    }

    static int removed(sd_bus_message *message, void *self, sd_bus_error *)
    {
        auto *drives = static_cast<UDisksDrives *>(self);
        const char *path = nullptr;
        char **interfaces = nullptr;
        if (sd_bus_message_read(message, "o", &path) < 0 || !path || sd_bus_message_read_strv(message, &interfaces) < 0)
            return 0;
        for (char **interface = interfaces; interface && *interface; ++interface) {
            if (std::strcmp(*interface, kBlock) == 0)
                drives->m_blocks.erase(path);
            else if (std::strcmp(*interface, kDrive) == 0)
                drives->m_drives.erase(path);
            std::free(*interface);
        }
        std::free(interfaces);
        drives->report();
        return 0;
    }

    sd_bus *m_bus;
    sd_bus_slot *m_added = nullptr;
    sd_bus_slot *m_removed = nullptr;
    std::map<std::string, BlockInfo> m_blocks;
    std::map<std::string, DriveInfo> m_drives;
    std::set<std::string> m_reported;
    std::map<std::string, int> m_locked; // CD drive → its open device while locked
    Watcher m_watcher;
};

} // namespace

std::unique_ptr<Drives> openDrives(std::string &error)
{
    sd_bus *bus = nullptr;
    if (const int r = sd_bus_open_system(&bus); r < 0) {
        error = std::string("cannot reach the system bus: ") + std::strerror(-r);
        return nullptr;
    }
    auto drives = std::make_unique<UDisksDrives>(bus);
    if (!drives->readAll(error))
        return nullptr;
    return drives;
}

} // namespace quaylo::platform
