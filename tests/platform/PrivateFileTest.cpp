// Files that hold secrets: private to the writing account from their first moment, also where a
// readable file was there before.
#include "platform/PrivateFile.h"

#include "support/Wine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using quaylo::platform::isPrivateFile;
using quaylo::platform::writePrivateFile;

std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrivateFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir())
                 / ("quaylo-private-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void expectPrivate(const fs::path &file)
    {
        if (runningUnderWine())
            return; // it keeps no access lists to look at
        EXPECT_TRUE(isPrivateFile(file.string()));
    }

    fs::path folder;
};

TEST_F(PrivateFileTest, ANewFileAndAReadableOneReplacedArePrivateWithTheContentWhole)
{
    const fs::path file = folder / "settings.reg";
    std::string error;
    const std::string secret("Password=qvlk\r\n\0binary", 22);
    ASSERT_TRUE(writePrivateFile(file.string(), secret, error)) << error;
    EXPECT_EQ(contents(file), secret);
    expectPrivate(file);

    const fs::path shared = folder / "shared.reg";
    std::ofstream(shared) << "a longer text that was readable by everyone";
    fs::permissions(shared, fs::perms::all);
    if (!runningUnderWine()) {
        EXPECT_FALSE(isPrivateFile(shared.string()));
    }
    ASSERT_TRUE(writePrivateFile(shared.string(), "short", error)) << error;
    EXPECT_EQ(contents(shared), "short");
    expectPrivate(shared);
}

TEST_F(PrivateFileTest, AFileThatCannotBeMadeIsAFailureWithItsReason)
{
    std::string error;
    EXPECT_FALSE(writePrivateFile((folder / "missing-folder" / "settings.reg").string(), "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(isPrivateFile((folder / "never-written").string()));
}

} // namespace
