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
    // Where the kiosk program, run under an account of its own, asks the service to act on the
    // customer's account (its programs, browser traces and print jobs); empty where the kiosk
    // runs as the customer's account itself (Windows).
    std::string accountSocketPath;
};

LocalLinkEndpoint localLinkEndpoint();

// The account the kiosk program runs as apart from the customer's (Linux: "quaylo"); empty where
// the kiosk runs as the customer's account (Windows).
std::string kioskProgramAccount();

} // namespace quaylo::platform
