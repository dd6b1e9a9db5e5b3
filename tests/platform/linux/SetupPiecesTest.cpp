// The pieces the configuration editor sets a kiosk PC up with, on a file system of the test's own.
#include "platform/AutoLogon.h"
#include "platform/Autostart.h"
#include "platform/SerialPorts.h"
#include "platform/UserShell.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class SetupPieces : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quaylo-setup-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }

    void file(const fs::path &relative, const std::string &content = {})
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << content;
    }

    fs::path root;
};

} // namespace

TEST_F(SetupPieces, SerialPortsComeWithTheirStableNamesFirstThenTheOthersInNumberOrder)
{
    fs::create_directories(root / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    for (const char *device : {"ttyUSB0", "ttyUSB1", "ttyUSB10", "ttyUSB2", "ttyACM0", "tty0", "console"})
        fs::create_directories(root / "sys/class/tty" / device);
    file("sys/class/tty/ttyS0/type", "4\n"); // a real 16550A
    fs::create_directories(root / "sys/class/tty/ttyS0/device");
    file("sys/class/tty/ttyS1/type", "0\n"); // a placeholder of the 8250 driver
    fs::create_directories(root / "sys/class/tty/ttyS1/device");

    EXPECT_EQ(quaylo::platform::serialPorts(root.string()),
              (std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB1",
                                        "/dev/ttyUSB2", "/dev/ttyUSB10"}));
    EXPECT_TRUE(quaylo::platform::serialPorts((root / "nothing").string()).empty());
}

TEST_F(SetupPieces, TheAutostartEntryKeepsAProgramWithBlanksAndQuotesWhole)
{
    auto autostart = quaylo::platform::openAutostart(root.string());
    EXPECT_EQ(autostart->program(), "");
    const std::string program = "/opt/Quaylo Kiosk/bin/quaylo \"$HOME`\\";
    ASSERT_TRUE(autostart->setProgram(program));
    EXPECT_EQ(autostart->program(), program);

    std::ifstream entry(root / "etc/xdg/autostart/quaylo.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=\"/opt/Quaylo Kiosk/bin/quaylo \\\\\"\\\\$HOME\\\\`\\\\\\\\\"\n"), std::string::npos) << text.str();
    // desktop-file-validate, when it is there, agrees it is a valid entry.
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate " + (root / "etc/xdg/autostart/quaylo.desktop").string()).c_str()), 0);
    }

    file("etc/xdg/autostart/quaylo.desktop", "[Desktop Entry]\nExec=/usr/bin/quaylo --flag\n");
    EXPECT_EQ(autostart->program(), "/usr/bin/quaylo") << "an unquoted entry of another tool";
    ASSERT_TRUE(autostart->setProgram(""));
    EXPECT_FALSE(fs::exists(root / "etc/xdg/autostart/quaylo.desktop"));
}

TEST_F(SetupPieces, AutomaticLogonIsALightDmDropInThatOffRemoves)
{
    auto logon = quaylo::platform::openAutoLogon(root.string());
    EXPECT_EQ(logon->read(), quaylo::platform::AutoLogonSettings{});
    ASSERT_TRUE(logon->write({true, "kiosk", "unused", ""}));
    EXPECT_EQ(logon->read(), (quaylo::platform::AutoLogonSettings{true, "kiosk", "", ""})) << "no password is kept on Linux";

    std::ifstream dropIn(root / "etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf");
    std::stringstream text;
    text << dropIn.rdbuf();
    for (const char *line : {"[Seat:*]\n", "autologin-user=kiosk\n", "autologin-user-timeout=0\n", "autologin-session=quaylo\n"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " missing from\n" << text.str();

    EXPECT_FALSE(logon->write({true, "kiosk\nautologin-session=gnome", "", ""})) << "a name that adds a key";
    ASSERT_TRUE(logon->write({false, "kiosk", "", ""}));
    EXPECT_FALSE(fs::exists(root / "etc/lightdm/lightdm.conf.d/60-quaylo-autologin.conf"));
    EXPECT_FALSE(logon->read().enabled);
}

TEST(UserShell, NeverOpensAnythingAsRootWithoutTheUserBehindIt)
{
    std::string error;
    EXPECT_FALSE(quaylo::platform::openAsInvokingUser("--help", error)) << "a target like an option";
    if (geteuid() != 0)
        GTEST_SKIP() << "the refusal is root's";
    const char *saved[] = {std::getenv("PKEXEC_UID"), std::getenv("SUDO_UID")};
    const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
    unsetenv("PKEXEC_UID");
    setenv("SUDO_UID", "0", 1); // root behind sudo is still root
    EXPECT_FALSE(quaylo::platform::openAsInvokingUser("https://www.example.org/", error));
    EXPECT_NE(error.find("root"), std::string::npos) << error;
    unsetenv("SUDO_UID");
    if (saved[0])
        setenv("PKEXEC_UID", keep[0].c_str(), 1);
    if (saved[1])
        setenv("SUDO_UID", keep[1].c_str(), 1);
}
