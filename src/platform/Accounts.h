#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quaylo::platform {

// The computer's local accounts, as far as setting up a kiosk PC needs them.
class Accounts
{
public:
    virtual ~Accounts() = default;
    // The enabled accounts people log on with, in the system's order. Linux: a uid between
    // login.defs' UID_MIN and UID_MAX, a login shell, a password that is not locked; never root.
    virtual std::vector<std::string> enabledAccounts() = 0;
    // Makes the kiosk account, or brings an existing one to the wanted state. Linux: the
    // customer's account, which runs the kiosk session (the kiosk program runs under an account
    // of its own): a home folder, the group quaylo-kiosk (made when missing; the policy rules
    // name it) and not dialout (the acceptors' serial ports), the password locked (automatic
    // logon needs none).
    // Windows: the account with `password`, which never expires and the user cannot change.
    virtual bool makeKioskAccount(const std::string &name, const std::string &password, std::string &error) = 0;
};

std::unique_ptr<Accounts> openAccounts();

// The id of a local account as a peer's is told (Linux: the uid), null when there is no such
// account. Windows: null (the service acts for the connected account itself there).
std::optional<std::string> accountId(const std::string &name);

// A name an account may have: a letter or '_' first, then letters, digits, '_', '-' or '.', at
// most 32; anything else (a leading '-' could pass as an option) is refused before any tool runs.
bool isAccountName(const std::string &name);

} // namespace quaylo::platform
