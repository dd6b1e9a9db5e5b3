#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// What the policy checks do beyond the settings store. Linux: system files for the kiosk's
// session (dconf keys and locks, polkit rules for the kiosk group, browser policies), each written
// only when its content changes. Windows: nothing, the registry values are the effect.
class DesktopPolicies
{
public:
    virtual ~DesktopPolicies() = default;
    // The checks in force now, by id; what a check no longer in force added is taken away.
    // False, with the reasons, when something could not be written or removed.
    virtual bool enforce(const std::vector<std::string> &checkIds, std::string &error) = 0;
    // Those of the checks that mean nothing on this system (Windows' Start menu, taskbar, ...).
    virtual std::vector<std::string> withoutEffect(const std::vector<std::string> &checkIds) const = 0;
};

// Files below `root` ("/" on a kiosk PC; tests give a folder of their own).
std::unique_ptr<DesktopPolicies> openDesktopPolicies(const std::string &root = "/");

} // namespace quaylo::platform
