#include "platform/LocalLinkEndpoint.h"

#include "platform/BuildTree.h"

#include <filesystem>

namespace quaylo::platform {

LocalLinkEndpoint localLinkEndpoint()
{
    // The service's unit makes /run/quaylo (root, 0755); tests put theirs elsewhere, the account
    // socket beside the link's.
    std::string path = developerOverride("QUAYLO_SERVICE_SOCKET");
    if (path.empty())
        path = "/run/quaylo/service.sock";
    return {path, {}, 0, (std::filesystem::path(path).parent_path() / "account.sock").string()};
}

std::string kioskProgramAccount()
{
    std::string account = developerOverride("QUAYLO_KIOSK_PROGRAM_ACCOUNT");
    return account.empty() ? "quaylo" : account;
}

} // namespace quaylo::platform
