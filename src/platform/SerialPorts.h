#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quaylo::platform {

// The serial ports an acceptor may hang on, as the program opens them. Linux: the stable names
// under /dev/serial/by-id first, then the USB and real on-board ports not named there; Windows:
// the names the system lists (COM1, ...), in its order. `root` moves the Linux file system (tests).
std::vector<std::string> serialPorts(const std::string &root = "/");

// How often a reader that awaits an answer asks the port for received bytes itself, besides the
// port's own notice of them; zero where that notice can be trusted. Windows: Wine never signals
// a received byte (WaitCommEvent) on a COM port that is a pseudo-terminal.
std::chrono::milliseconds serialReadPollInterval();

// Writes `bytes` to an open port, given by its system handle (QSerialPort::handle() through
// serialHandle()), past any queue of the program's own, and waits at most `timeout` for them to
// be taken: a last frame sent where no event loop runs any more. Whether all of them were.
bool writeSerialNow(std::intptr_t port, std::string_view bytes, std::chrono::milliseconds timeout);
inline std::intptr_t serialHandle(int descriptor)
{
    return descriptor;
}
inline std::intptr_t serialHandle(void *handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

} // namespace quaylo::platform
