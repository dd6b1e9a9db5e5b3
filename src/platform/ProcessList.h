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

// For the service, which acts for the customer's account when the kiosk runs under an account of
// its own (Linux; elsewhere each of these finds nothing and does nothing). `accountId` is the
// account's id as a peer's is told (the uid).
std::vector<AccountProcess> processesOfAccount(const std::string &accountId);
// The program file of one of that account's processes; "" when the process is not that account's
// or its file cannot be read.
std::string executableOfAccountProcess(std::uint32_t pid, const std::string &accountId);
// Ends one of that account's processes at once; never a process of another account, also when the
// id was reused meanwhile. Whether it was ended.
bool endAccountProcess(std::uint32_t pid, const std::string &accountId);

} // namespace quaylo::platform
