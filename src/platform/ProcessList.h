#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaylo::platform {

// A process of the account this program runs as.
struct AccountProcess
{
    std::uint32_t pid = 0;
    std::uint32_t parent = 0;
    std::string name;          // the executable's name without its folder
    std::uint64_t started = 0; // a mark that orders processes by their start (not a time of day)
};

// The processes that run as the same account as this one, this one among them.
std::vector<AccountProcess> processesOfThisAccount();

} // namespace quaylo::platform
