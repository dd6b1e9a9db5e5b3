#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// The program every session starts (Linux: an XDG autostart entry, /etc/xdg/autostart/quaylo.desktop;
// Windows: the machine's Run value "Quaylo"). Stored quoted, so a path with blanks stays one program.
class Autostart
{
public:
    virtual ~Autostart() = default;
    // The program's path as stored, quotes taken off; empty when none is started.
    virtual std::string program() = 0;
    // Starts `program` from now on; an empty one removes the entry. Whether it was stored.
    virtual bool setProgram(const std::string &program) = 0;
};

// `root` moves the Linux file system (tests).
std::unique_ptr<Autostart> openAutostart(const std::string &root = "/");

} // namespace quaylo::platform
