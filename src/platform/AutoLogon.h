#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// The account the computer logs on by itself at start.
struct AutoLogonSettings
{
    bool enabled = false;
    std::string user;
    std::string password; // Windows only: a Linux automatic logon needs none
    std::string domain;   // Windows only; empty: the local computer
    friend bool operator==(const AutoLogonSettings &, const AutoLogonSettings &) = default;
};

// Linux: a LightDM drop-in, /etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf, that logs the
// user on into the kiosk session at once (none: off). Windows: Winlogon's values in the 64-bit
// view, the password kept as the system's protected logon secret, not as a readable value.
class AutoLogon
{
public:
    virtual ~AutoLogon() = default;
    virtual AutoLogonSettings read() = 0;
    // Whether everything was stored.
    virtual bool write(const AutoLogonSettings &settings) = 0;
};

// `root` moves the Linux file system (tests).
std::unique_ptr<AutoLogon> openAutoLogon(const std::string &root = "/");

} // namespace quaylo::platform
