/*
 * Puts machine-wide data beside the system registry file and names no log folder.
 */
#include "platform/MachineData.h"

#include "platform/Registry.h"

#include <filesystem>

namespace quaylo::platform {

std::string machineDataFolder()
{
    return std::filesystem::absolute(systemRegistryFile()).parent_path().string();
}

std::string logFolder()
{
    return {};
}

} // namespace quaylo::platform
