#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quaylo::platform {

// This program's side of the system's service manager (systemd; the Windows service control
// manager). Started by hand instead, the program runs the same and stops on Ctrl+C or SIGTERM.
class ServiceHost
{
public:
    virtual ~ServiceHost() = default;

    // Connects to the manager. From now on `stop` is called, on a thread of the host's, when the
    // manager (or a signal) asks the service to stop; the program hands it to its own thread.
    virtual void begin(std::function<void()> stop) = 0;
    // The service has started and serves.
    virtual void ready() = 0;
    // The service is ending its work.
    virtual void stopping() = 0;
    // The service's work has ended; the program returns from main next.
    virtual void stopped() = 0;
};

// Linux: call first in main, before any thread exists, so the stop signals reach the host only.
std::unique_ptr<ServiceHost> openServiceHost(const std::string &serviceName);

} // namespace quaylo::platform
