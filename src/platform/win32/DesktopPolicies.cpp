#include "platform/DesktopPolicies.h"

namespace quaylo::platform {

namespace {

class RegistryOnlyPolicies : public DesktopPolicies
{
public:
    bool enforce(const std::vector<std::string> &, std::string &) override { return true; }
    std::vector<std::string> withoutEffect(const std::vector<std::string> &) const override { return {}; }
};

} // namespace

std::unique_ptr<DesktopPolicies> openDesktopPolicies(const std::string &)
{
    return std::make_unique<RegistryOnlyPolicies>();
}

} // namespace quaylo::platform
