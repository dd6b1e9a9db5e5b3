#pragma once

#include <string>
#include <vector>

namespace quaylo::policies {

// The policy catalogue as the engine walks it: numbered checks, each a list of registry keys below
// a user's hive and the values they hold while the check is applied.
struct PolicyValue
{
    std::string name;
    bool isString = false;
    std::string disabled; // written when the check is applied ("" = DWORD 1, string "")
    std::string enabled;  // written when it is undone and kept (nodelete); "" = DWORD 0, string ""
    bool noDelete = false;
};

struct PolicyKey
{
    std::string name; // below the user's hive root
    std::vector<PolicyValue> values;
};

struct PolicyCheck
{
    std::string id; // compared as exact text
    std::vector<PolicyKey> keys;
};

using PolicyCatalogue = std::vector<PolicyCheck>;

} // namespace quaylo::policies
