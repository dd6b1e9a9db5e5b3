#pragma once

#include <string>

namespace quaylo::platform {

// The folder where this machine keeps the program's own records (the money journal): Linux: the
// folder of the settings store (QUAYLO_REGISTRY moves it for tests); Windows: the program's folder
// under ProgramData, not tied to any account's profile.
std::string machineDataFolder();

} // namespace quaylo::platform
