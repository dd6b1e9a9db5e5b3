// A link planted where the private file goes leads nowhere: its target is not written.
#include "platform/PrivateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(PrivateFileOnLinux, ALinkAtThePathIsNotFollowed)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("quaylo-private-link-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "victim";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, folder / "settings.reg");

    std::string error;
    EXPECT_FALSE(quaylo::platform::writePrivateFile((folder / "settings.reg").string(), "secret", error));
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    fs::remove_all(folder);
}
