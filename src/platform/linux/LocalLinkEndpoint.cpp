#include "platform/LocalLinkEndpoint.h"

#include "platform/BuildTree.h"

namespace quaylo::platform {

LocalLinkEndpoint localLinkEndpoint()
{
    // The service's unit makes /run/quaylo (root, 0755); tests put theirs elsewhere.
    std::string path = developerOverride("QUAYLO_SERVICE_SOCKET");
    if (path.empty())
        path = "/run/quaylo/service.sock";
    return {path, {}, 0};
}

} // namespace quaylo::platform
