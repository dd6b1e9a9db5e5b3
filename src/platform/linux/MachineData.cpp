#include "platform/MachineData.h"

#include "platform/Registry.h"

#include <filesystem>

namespace quaylo::platform {

std::string machineDataFolder()
{
    return std::filesystem::absolute(systemRegistryFile()).parent_path().string();
}

} // namespace quaylo::platform
