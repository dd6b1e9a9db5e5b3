#pragma once

#include "platform/Registry.h"
#include "policies/PolicyCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quaylo::policies {

// What one run is asked to do for one user's hive.
struct PolicyRequest
{
    std::string userSid;     // the hive below HKEY_USERS
    std::string securityIds; // comma-separated ids of the wanted checks
    std::int32_t noShowDrives = 0;
    std::int32_t disabledDrives = 0;
    bool restrictedAccount = false;
    std::int32_t executeByAccountType = 0; // 1: apply whatever the account type
};

struct PolicyOutcome
{
    bool restrict = false;
    std::vector<std::string> appliedIds; // the checks now in force, in catalogue order
    int writes = 0;
    int deletions = 0;
    std::vector<std::string> failures; // values that could not be read, written or deleted
};

// Writes the wanted checks' values, undoes every other check's, and sets or removes the drive
// masks. A value is written only when it is missing or differs, and deleted only when it exists;
// no key is created to delete from it. A value that fails is reported and the run goes on.
PolicyOutcome applyPolicies(const PolicyCatalogue &catalogue, const PolicyRequest &request, platform::Registry &registry,
                            bool view64);

// "12,31" → {"12", "31"}; the texts are kept as they are (" 12" is not "12").
std::vector<std::string> splitIds(const std::string &ids);

} // namespace quaylo::policies
