// Which programs take the variables that move their files: those run from a build tree only.
#include "platform/BuildTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(BuildTree, ACacheFileUpToThreeFoldersAboveMarksABuildTreeAndAFolderOfThatNameDoesNot)
{
    const fs::path root = fs::temp_directory_path()
                          / ("quaylo-build-tree-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const fs::path program = root / "build" / "src" / "kiosk";
    fs::create_directories(program / "deeper" / "still");
    EXPECT_FALSE(quaylo::platform::isBuildTreeFolder(program));
    std::ofstream(root / "build" / "CMakeCache.txt") << "# a build tree\n";
    EXPECT_TRUE(quaylo::platform::isBuildTreeFolder(program));                     // two above
    EXPECT_TRUE(quaylo::platform::isBuildTreeFolder(program / "deeper"));          // three above
    EXPECT_FALSE(quaylo::platform::isBuildTreeFolder(program / "deeper" / "still")); // four above
    fs::remove(root / "build" / "CMakeCache.txt");
    fs::create_directories(root / "build" / "CMakeCache.txt");
    EXPECT_FALSE(quaylo::platform::isBuildTreeFolder(program)) << "a folder of that name counted";
    fs::remove_all(root);
}
