#pragma once

#include <string>
#include <vector>

namespace quaylo::platform {

// The serial ports an acceptor may hang on, as the program opens them. Linux: the stable names
// under /dev/serial/by-id first, then the USB and real on-board ports not named there; Windows:
// the names the system lists (COM1, ...), in its order. `root` moves the Linux file system (tests).
std::vector<std::string> serialPorts(const std::string &root = "/");

} // namespace quaylo::platform
