#pragma once

#include <string>

namespace quaylo::platform {

// The folder where this machine keeps the program's own records (the money journal): Linux: the
// folder of the settings store (QUAYLO_REGISTRY moves it for tests); Windows: the program's folder
// under ProgramData, not tied to any account's profile.
std::string machineDataFolder();

// The folder for the programs' log files, one per program; empty where the system keeps what a
// program prints on standard error (Linux: the journal). Windows: "logs" in machineDataFolder().
std::string logFolder();

} // namespace quaylo::platform
