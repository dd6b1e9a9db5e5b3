#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

enum class ServiceState { Unknown = 0, Stopped = 1, Starting = 2, Stopping = 3, Running = 4 };

// Services of this computer, by name (Linux: the systemd unit, "quaylo-service.service"; Windows:
// the service name). Starting and stopping wait until the manager has done it, within a bound.
class ServiceControl
{
public:
    virtual ~ServiceControl() = default;

    virtual bool installed(const std::string &name) = 0;
    // Unknown when the service is not installed or cannot be asked.
    virtual ServiceState state(const std::string &name) = 0;
    virtual bool start(const std::string &name) = 0;
    virtual bool stop(const std::string &name) = 0;
    // Started with the system from now on, as the system's own account (Linux: the unit file comes
    // with the package and is enabled; Windows: created for `program`, which is quoted here).
    virtual bool install(const std::string &name, const std::string &displayName, const std::string &program) = 0;
    virtual bool uninstall(const std::string &name) = 0;
};

// Null, with the reason, when the manager cannot be reached.
std::unique_ptr<ServiceControl> openServiceControl(std::string &error);

} // namespace quaylo::platform
