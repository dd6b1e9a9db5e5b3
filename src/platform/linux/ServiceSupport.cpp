/*
 * Finds out which local account is at the other end of a connection. A local socket is asked
 * directly for its peer's credentials; for TCP, the peer's row is looked up in the kernel's socket
 * tables by both addresses and ports. Either way leads to a uid, which accountOf() turns into an
 * account. An empty result means that the peer could not be identified. The remaining functions
 * give fixed answers here.
 */
#include "platform/ServiceSupport.h"

#include <arpa/inet.h>
#include <pwd.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quaylo::platform {

namespace {

using Address = std::array<unsigned char, 16>; // IPv4 as ::ffff:a.b.c.d

std::optional<Address> addressOf(const std::string &text)
{
    Address address{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        address[10] = address[11] = 0xff;
        std::memcpy(address.data() + 12, &v4, 4);
        return address;
    }
    if (inet_pton(AF_INET6, text.c_str(), address.data()) == 1)
        return address;
    return std::nullopt;
}

// "0100007F:1D2C" of /proc/net/tcp, or its 32-digit form of tcp6: words in the kernel's own order.
std::optional<std::pair<Address, std::uint16_t>> endpointOf(const std::string &field)
{
    // 8 digits are one IPv4 word, 32 digits are four IPv6 words.
    const auto colon = field.find(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    Address address{};
    const std::size_t words = colon / 8;
    unsigned char *target = words == 1 ? address.data() + 12 : address.data();
    if (words == 1)
        address[10] = address[11] = 0xff;
    for (std::size_t i = 0; i < words; ++i) {
        // 0100007F is read as one number and copied in memory order, which on a little-endian
        // machine gives the bytes 7F 00 00 01, or 127.0.0.1. The port needs no such step: 1D2C is
        // 7468.
        const auto word = static_cast<std::uint32_t>(std::stoul(field.substr(i * 8, 8), nullptr, 16));
        std::memcpy(target + i * 4, &word, 4);
    }
    const auto port = std::stoul(field.substr(colon + 1), nullptr, 16);
    if (port > 0xffff)
        return std::nullopt;
    return std::make_pair(address, static_cast<std::uint16_t>(port));
}

// The owner of the socket whose own end is `peer` and whose far end is `local`.
std::optional<unsigned long> socketOwner(const char *table, const std::pair<Address, std::uint16_t> &peer,
                                          const std::pair<Address, std::uint16_t> &local)
{
    std::ifstream file(table);
    std::string line;
    std::getline(file, line); // the heading
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string slot, own, far, state, queues, timer, retransmits, uid;
        if (!(fields >> slot >> own >> far >> state >> queues >> timer >> retransmits >> uid))
            continue;
        // stoul() throws on text that is not a number; that drops one line and not the whole
        // search.
        try {
            // 01: established. A closing socket (FIN_WAIT2, TIME_WAIT) is listed as root's.
            if (state == "01" && endpointOf(own) == peer && endpointOf(far) == local)
                return std::stoul(uid);
        } catch (const std::exception &) {
            continue; // a line this reader does not know
        }
    }
    return std::nullopt;
}

PeerAccount accountOf(uid_t uid)
{
    passwd entry{};
    passwd *found = nullptr;
    std::array<char, 4096> buffer{};
    const std::string id = std::to_string(uid);
    // An account with no entry, or with one too large for the buffer, goes by its number.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return PeerAccount{id, id, uid == 0};
    return PeerAccount{found->pw_name, id, uid == 0};
}

} // namespace

std::optional<PeerAccount> localSocketPeerAccount(std::intptr_t descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel gives pid 0 when it has no peer process to name, so the uid is not used then.
    if (descriptor < 0 || getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials || credentials.pid == 0)
        return std::nullopt;
    return accountOf(credentials.uid);
}

std::optional<PeerAccount> localPeerAccount(const std::string &peerAddress, std::uint16_t peerPort,
                                            const std::string &localAddress, std::uint16_t localPort)
{
    const auto peer = addressOf(peerAddress);
    const auto local = addressOf(localAddress);
    if (!peer || !local)
        return std::nullopt;
    std::optional<unsigned long> uid = socketOwner("/proc/net/tcp", {*peer, peerPort}, {*local, localPort});
    // An IPv4 connection held by an IPv6 socket is listed in tcp6, as a mapped address.
    if (!uid)
        uid = socketOwner("/proc/net/tcp6", {*peer, peerPort}, {*local, localPort});
    if (!uid)
        return std::nullopt;
    return accountOf(static_cast<uid_t>(*uid));
}

// Linux account names that differ in case are different accounts.
bool accountNamesIgnoreCase()
{
    return false;
}

bool addFirewallException(const std::string &, const std::string &)
{
    return false;
}

int holdProgramFiles(const std::string &, const std::string &)
{
    return 0;
}

bool writeScancodeMap(const std::vector<std::uint8_t> &)
{
    return false;
}

bool deleteScancodeMap()
{
    return false;
}

} // namespace quaylo::platform
