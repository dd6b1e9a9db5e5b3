// The policy checks' Linux effect, written below a folder of the test's own; `dconf update`
// compiles the keys for real.
#include "platform/DesktopPolicies.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path &file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct FileStamp
{
    ino_t inode = 0;
    bool exists = false;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp stampOf(const fs::path &file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return {};
    return {status.st_ino, true};
}

class DesktopPolicies : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quaylo-policies-XXXXXX";
        root = mkdtemp(pattern);
        policies = quaylo::platform::openDesktopPolicies(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::unique_ptr<quaylo::platform::DesktopPolicies> policies;
    const std::vector<fs::path> files{"etc/dconf/db/quaylo.d/00-quaylo-policies", "etc/dconf/db/quaylo.d/locks/00-quaylo-policies",
                                      "etc/polkit-1/rules.d/60-quaylo-policies.rules", "etc/chromium/policies/managed/quaylo.json",
                                      "etc/firefox/policies/policies.json"};
};

} // namespace

TEST_F(DesktopPolicies, TheChecksInForceBecomeSystemFilesThatNameThem)
{
    std::string error;
    ASSERT_TRUE(policies->enforce({"12", "17", "27", "29", "44", "47", "48", "36"}, error)) << error;

    const std::string keys = contentOf(root / files[0]);
    EXPECT_NE(keys.find("checks 12, 17, 48;"), std::string::npos) << keys;
    EXPECT_NE(keys.find("[org/gnome/desktop/lockdown]\ndisable-command-line=true\n"), std::string::npos) << keys;
    EXPECT_EQ(keys.find("automount"), std::string::npos) << "check 23 is not in force";
    EXPECT_NE(contentOf(root / files[1]).find("/org/gnome/desktop/lockdown/disable-lock-screen\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "etc/dconf/db/quaylo")) << "dconf update did not compile the database";

    const std::string rules = contentOf(root / files[2]);
    EXPECT_NE(rules.find("checks 27, 36;"), std::string::npos) << rules;
    EXPECT_NE(rules.find("subject.isInGroup(\"quaylo-kiosk\")"), std::string::npos);
    EXPECT_NE(rules.find("\"org.opensuse.cupspkhelper.mechanism.\""), std::string::npos);
    EXPECT_NE(rules.find("\"org.freedesktop.NetworkManager.\""), std::string::npos);
    EXPECT_EQ(rules.find("packagekit"), std::string::npos);

    EXPECT_NE(contentOf(root / files[3]).find("\"PasswordManagerEnabled\": false"), std::string::npos);
    EXPECT_NE(contentOf(root / files[4]).find("\"policies\": {"), std::string::npos);
    for (const fs::path &json : {files[3], files[4]}) {
        const std::string check = "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + (root / json).string();
        EXPECT_EQ(std::system(check.c_str()), 0) << json << " is not JSON";
    }
}

TEST_F(DesktopPolicies, ChecksForPartsOfWindowsHaveNoEffectHere)
{
    EXPECT_EQ(policies->withoutEffect({"1", "12", "28", "31", "44", "47", "99"}), (std::vector<std::string>{"1", "28", "31", "47"}));
}

TEST_F(DesktopPolicies, TheSameChecksAgainTouchNothingAndNoneTakesEverythingAway)
{
    std::string error;
    ASSERT_TRUE(policies->enforce({"12", "27", "29"}, error)) << error;
    std::vector<FileStamp> before;
    for (const fs::path &file : files)
        before.push_back(stampOf(root / file));
    const FileStamp database = stampOf(root / "etc/dconf/db/quaylo");
    ASSERT_TRUE(policies->enforce({"27", "12", "29"}, error)) << error;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(stampOf(root / files[i]), before[i]) << files[i] << " was written again";
    EXPECT_EQ(stampOf(root / "etc/dconf/db/quaylo"), database) << "dconf update ran without a change";

    ASSERT_TRUE(policies->enforce({}, error)) << error;
    for (const fs::path &file : files)
        EXPECT_FALSE(fs::exists(root / file)) << file << " stayed after its checks were undone";
}

// Firefox reads one policy file: an administrator's own is merged with, never replaced or removed.
TEST_F(DesktopPolicies, AnAdministratorsFirefoxPoliciesStayAndAreGivenBackWhenTheChecksGo)
{
    const fs::path firefox = root / files[4];
    fs::create_directories(firefox.parent_path());
    const std::string own = "{\n  \"policies\": {\n    \"Homepage\": {\"URL\": \"https://cafe.example/\", \"Locked\": true},\n"
                            "    \"OfferToSaveLogins\": true\n  }\n}\n";
    std::ofstream(firefox) << own;

    std::string error;
    ASSERT_TRUE(policies->enforce({"29"}, error)) << error;
    const std::string merged = contentOf(firefox);
    EXPECT_NE(merged.find("\"Homepage\": {\"URL\": \"https://cafe.example/\", \"Locked\": true}"), std::string::npos) << merged;
    EXPECT_NE(merged.find("\"PasswordManagerEnabled\": false"), std::string::npos) << merged;
    EXPECT_EQ(merged.find("\"OfferToSaveLogins\": false"), std::string::npos) << "the administrator's own value was overruled";
    const std::string check = "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + firefox.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << merged;
    ASSERT_TRUE(policies->enforce({"29", "44"}, error)) << error;
    EXPECT_NE(contentOf(firefox).find("\"DisableDeveloperTools\": true"), std::string::npos);

    ASSERT_TRUE(policies->enforce({}, error)) << error;
    EXPECT_EQ(contentOf(firefox), own) << "not given back as it was";
    EXPECT_FALSE(fs::exists(firefox.string() + ".quaylo-kept"));

    // A file this reader cannot add to stays untouched, and that is an error.
    std::ofstream(firefox, std::ios::trunc) << "{\"policies\": [";
    EXPECT_FALSE(policies->enforce({"29"}, error));
    EXPECT_NE(error.find("administrator's"), std::string::npos) << error;
    EXPECT_EQ(contentOf(firefox), "{\"policies\": [");
}
