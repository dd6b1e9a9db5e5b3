#pragma once

#include <cstdint>
#include <string>

namespace quaylo::platform {

// Where the kiosk meets the terminal service. Linux: a local socket in a folder only root may
// write, so that no other account can stand in for the service and the kernel tells who connected.
// Windows: TCP on the loopback address, by number, so that no name lookup picks another listener.
struct LocalLinkEndpoint
{
    std::string socketPath; // empty: TCP
    std::string host;
    std::uint16_t port = 0;
};

LocalLinkEndpoint localLinkEndpoint();

} // namespace quaylo::platform
