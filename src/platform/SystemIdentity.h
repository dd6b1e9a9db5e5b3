#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// Network name of this computer (UTF-8); empty when the system cannot tell.
std::string computerName();

// Login name of the user running this process (UTF-8); empty when unknown.
std::string userName();

// Security identifier of that user in text form ("S-1-5-21-…"; on Linux "S-1-22-1-<uid>").
std::string userSid();

// Whether that user administers the machine (Windows: member of S-1-5-32-544; Linux: root or a
// member of the "sudo" or "wheel" group).
bool isAdministrator();
// Whether this process may change the machine's settings now (Windows: the Administrators group
// is enabled in its token, so it runs elevated; Linux: it runs as root).
bool runsWithAdministratorRights();
// A 32-bit program on 64-bit Windows, which sees the registry's 32-bit view by default.
bool is32BitProcessOn64BitSystem();

// File name of the shutdown helper program, which lies beside the calling program.
std::string shutdownHelperFileName();

// File name of the companion program that the kiosk keeps running, beside the kiosk. It is not
// part of this system.
std::string companionProgramFileName();

// Held while it exists; released when freed or when the process ends in any way.
class InstanceLock
{
public:
    virtual ~InstanceLock() = default;
};

// Takes the machine-wide lock of that name. Null when another process holds it (error empty) or
// when it cannot be taken at all (error says why).
std::unique_ptr<InstanceLock> acquireInstanceLock(const std::string &name, std::string &error);

} // namespace quaylo::platform
