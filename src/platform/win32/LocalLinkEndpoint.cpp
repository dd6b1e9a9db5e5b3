#include "platform/LocalLinkEndpoint.h"

namespace quaylo::platform {

LocalLinkEndpoint localLinkEndpoint()
{
    return {{}, "127.0.0.1", 7468, {}};
}

std::string kioskProgramAccount()
{
    return {};
}

} // namespace quaylo::platform
