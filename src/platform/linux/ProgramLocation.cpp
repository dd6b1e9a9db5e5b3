/*
 * Finds the running program's file through /proc/self/exe; failure gives an empty path.
 */
#include "platform/BuildTree.h"

namespace quaylo::platform {

std::filesystem::path runningProgramFile()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace quaylo::platform
