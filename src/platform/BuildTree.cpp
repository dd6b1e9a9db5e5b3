#include "platform/BuildTree.h"

#include <cstdlib>
#include <system_error>

namespace quaylo::platform {

bool isBuildTreeFolder(const std::filesystem::path &programFolder)
{
    constexpr int kFoldersAbove = 3;
    std::filesystem::path folder = programFolder;
    for (int level = 0; level <= kFoldersAbove && !folder.empty(); ++level) {
        std::error_code error;
        // A folder of that name proves nothing: some systems let anyone make folders at the top.
        if (std::filesystem::is_regular_file(folder / "CMakeCache.txt", error))
            return true;
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return false;
}

bool runsFromBuildTree()
{
    static const bool fromBuildTree = [] {
        const std::filesystem::path program = runningProgramFile();
        return !program.empty() && isBuildTreeFolder(program.parent_path());
    }();
    return fromBuildTree;
}

std::string developerOverride(const char *variable)
{
    if (!runsFromBuildTree())
        return {};
    const char *value = std::getenv(variable);
    return value ? value : "";
}

} // namespace quaylo::platform
