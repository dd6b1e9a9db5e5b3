#include "platform/Accounts.h"

#include <cctype>

namespace quaylo::platform {

bool isAccountName(const std::string &name)
{
    if (name.empty() || name.size() > 32 || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (const char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

} // namespace quaylo::platform
