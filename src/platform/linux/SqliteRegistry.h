#pragma once

#include "platform/Registry.h"

#include <memory>
#include <string>

namespace quaylo::platform {

// The registry stand-in of Linux: one SQLite file shared by every program of the terminal.
// Several processes read and write it at once (each change is one transaction; busy waits are
// bounded); the rollback journal with full syncs keeps it intact through a crash or power loss;
// a process that may not write the file still reads it. The 64-bit view flag has no effect.
std::unique_ptr<Registry> openSqliteRegistry(const std::string &file);

} // namespace quaylo::platform
