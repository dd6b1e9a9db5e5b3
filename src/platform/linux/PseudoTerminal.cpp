/*
 * Creates a pseudo-terminal that another program opens by its device path while this side reads
 * and writes the master end. openPseudoTerminal() opens both ends, puts the line in raw mode and
 * hands both descriptors to the object, which closes them when destroyed. The master does not
 * block, so read() and write() each deal with a line that is empty or full.
 */
#include "platform/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace quaylo::platform {

namespace {

class PosixPseudoTerminal final : public PseudoTerminal
{
public:
    PosixPseudoTerminal(int master, int slave, std::string path) : m_master(master), m_slave(slave), m_path(std::move(path)) {}
    ~PosixPseudoTerminal() override
    {
        ::close(m_slave);
        ::close(m_master);
    }
    // A copy would close the same descriptors a second time.
    PosixPseudoTerminal(const PosixPseudoTerminal &) = delete;
    PosixPseudoTerminal &operator=(const PosixPseudoTerminal &) = delete;

    std::string devicePath() const override { return m_path; }
    int readHandle() const override { return m_master; }
    bool closingHangsUp() const override { return true; }

    long read(char *buffer, std::size_t size) override
    {
        const ssize_t n = ::read(m_master, buffer, size);
        if (n >= 0)
            return n;
        // 0 means nothing to read just now, so a caller may try again; -1 means the read failed.
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    }

    bool write(const char *data, std::size_t size) override
    {
        // Counts the waits of the whole call and is not reset when bytes get through: after 200
        // sleeps of 1 ms, about 0.2 s, the next full buffer gives up. Part of the data may have
        // been sent by then.
        int fullWaits = 0;
        while (size > 0) {
            const ssize_t n = ::write(m_master, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // The line's buffer is full: give the other side a moment to read, not forever.
                if (errno != EAGAIN || ++fullWaits > 200)
                    return false;
                usleep(1000);
                continue;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_master;
    // Held open so the line survives the other program closing and reopening its end.
    int m_slave;
    std::string m_path;
};

} // namespace

std::unique_ptr<PseudoTerminal> openPseudoTerminal(std::string &error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        if (master >= 0)
            ::close(master);
        return nullptr;
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        ::close(master);
        return nullptr;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        ::close(master);
        return nullptr;
    }
    // Raw mode passes bytes unchanged; without it the line could echo input back to the master and
    // hold it until a newline.
    termios settings{};
    ::tcgetattr(slave, &settings);
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B9600);
    ::tcsetattr(slave, TCSANOW, &settings);
    return std::make_unique<PosixPseudoTerminal>(master, slave, name);
}

} // namespace quaylo::platform
