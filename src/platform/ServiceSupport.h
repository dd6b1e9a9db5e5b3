#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quaylo::platform {

// The account that runs the process at the far end of a connection on this computer.
struct PeerAccount
{
    std::string name;
    std::string id; // Linux: the uid; Windows: the SID
    bool privileged = false; // root; Windows' LocalSystem
};

// Windows compares account names without regard to letter case, Linux exactly.
bool accountNamesIgnoreCase();

// The owner of the peer's end of an established TCP connection on this computer (both ends must
// match). Null when the peer's socket is not found or its owner cannot be told. Addresses in text form.
std::optional<PeerAccount> localPeerAccount(const std::string &peerAddress, std::uint16_t peerPort,
                                            const std::string &localAddress, std::uint16_t localPort);

// The account behind a connected local socket, as the kernel recorded it when the peer connected
// (Linux: SO_PEERCRED), so a peer that has closed or handed its socket on is still told right.
// Null when it cannot be told (Windows: no local sockets here).
std::optional<PeerAccount> localSocketPeerAccount(std::intptr_t descriptor);

// An exception of the system firewall for one program; false where it could not be added.
// Linux: nothing at run time (the package ships the firewall's application files).
bool addFirewallException(const std::string &program, const std::string &name);

// Opens every file under `folder` for reading without delete or write sharing and keeps it open
// until the process ends, so they cannot be deleted or replaced while it runs; `except` (a file
// name, letter case aside) is left alone. How many files are held. Linux: none (the package
// manager owns the files).
int holdProgramFiles(const std::string &folder, const std::string &except);

// A scancode map in the Windows keyboard driver's format that maps each key to nothing: version
// and flags 0, the entry count with the terminator, then per key 00 00 and its scancode (E0 53 for
// the extended Delete), little-endian, and the terminator.
inline std::vector<std::uint8_t> scancodeMapRemoving(const std::vector<std::uint16_t> &scancodes)
{
    std::vector<std::uint8_t> map(8, 0);
    const auto count = static_cast<std::uint32_t>(scancodes.size() + 1);
    for (int shift = 0; shift < 32; shift += 8)
        map.push_back(static_cast<std::uint8_t>(count >> shift));
    for (const std::uint16_t scancode : scancodes)
        map.insert(map.end(), {0, 0, static_cast<std::uint8_t>(scancode & 0xff), static_cast<std::uint8_t>(scancode >> 8)});
    map.insert(map.end(), 4, 0);
    return map;
}

// The keyboard driver's scancode map, read when the system starts (Windows: the "Scancode Map"
// value). False where the system has none (Linux: the keyboard lock covers the keys).
bool writeScancodeMap(const std::vector<std::uint8_t> &map);
bool deleteScancodeMap();

} // namespace quaylo::platform
