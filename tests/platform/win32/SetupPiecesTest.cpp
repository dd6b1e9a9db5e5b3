// The machine's Run value and serial ports under Wine.
#include "platform/Accounts.h"
#include "platform/AutoLogon.h"
#include "platform/ProcessList.h"
#include "platform/Autostart.h"
#include "platform/SerialPorts.h"
#include "platform/UserShell.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

namespace {

std::wstring storedRunValue()
{
    wchar_t data[512];
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"Quaylo", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY,
                     nullptr, data, &size)
        != ERROR_SUCCESS)
        return {};
    return data;
}

} // namespace

TEST(Win32Setup, TheRunValueIsStoredQuotedAndReadEitherWay)
{
    auto autostart = quaylo::platform::openAutostart();
    ASSERT_TRUE(autostart->setProgram("C:\\Program Files\\Quaylo\\Quaylo.exe"));
    EXPECT_EQ(storedRunValue(), L"\"C:\\Program Files\\Quaylo\\Quaylo.exe\"");
    EXPECT_EQ(autostart->program(), "C:\\Program Files\\Quaylo\\Quaylo.exe");
    HKEY run = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &run),
              ERROR_SUCCESS);
    const wchar_t unquoted[] = L" C:\\Quaylo\\Quaylo.exe ";
    RegSetValueExW(run, L"Quaylo", 0, REG_SZ, reinterpret_cast<const BYTE *>(unquoted), sizeof unquoted);
    RegCloseKey(run);
    EXPECT_EQ(autostart->program(), "C:\\Quaylo\\Quaylo.exe");
    ASSERT_TRUE(autostart->setProgram(""));
    EXPECT_EQ(storedRunValue(), L"");
    EXPECT_TRUE(autostart->setProgram("")) << "removing what is not there is no failure";
}

TEST(Win32Setup, SerialPortsAreTheOnesTheSystemLists)
{
    std::vector<std::string> listed;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t name[256], data[256];
            DWORD nameLength = 256, dataSize = sizeof data, type = 0;
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE *>(data), &dataSize) != ERROR_SUCCESS)
                break;
            listed.emplace_back(data, data + wcslen(data));
        }
        RegCloseKey(key);
    }
    EXPECT_EQ(quaylo::platform::serialPorts(), listed);
}

TEST(Win32Setup, AutomaticLogonKeepsThePasswordOutOfTheReadableValues)
{
    auto logon = quaylo::platform::openAutoLogon();
    const bool stored = logon->write({true, "Mervane", "abcd", "SITE"});
    HKEY winlogon = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0, KEY_READ | KEY_WOW64_64KEY,
                            &winlogon),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(winlogon, L"DefaultPassword", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(winlogon);
    const auto read = logon->read();
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.user, "Mervane");
    EXPECT_EQ(read.domain, "SITE");
    if (!stored)
        GTEST_SKIP() << "this Wine keeps no logon secret (LsaStorePrivateData)";
    EXPECT_EQ(read.password, "abcd");
    ASSERT_TRUE(logon->write({false, "Mervane", "", ""}));
    EXPECT_FALSE(logon->read().enabled);
    EXPECT_EQ(logon->read().domain, "");
}

TEST(Win32Setup, TheKioskAccountIsMadeThroughTheAccountApiAndListed)
{
    auto accounts = quaylo::platform::openAccounts();
    std::string error;
    EXPECT_FALSE(accounts->makeKioskAccount("-o", "abcd", error)) << "a name like an option";
    if (!accounts->makeKioskAccount("quaylotest", "abcd", error))
        GTEST_SKIP() << "this Wine makes no accounts: " << error;
    EXPECT_TRUE(accounts->makeKioskAccount("quaylotest", "efgh", error)) << "an existing account: " << error;
    const auto names = accounts->enabledAccounts();
    if (names.empty())
        GTEST_SKIP() << "this Wine lists no accounts (NetUserEnum)";
    EXPECT_NE(std::find(names.begin(), names.end(), "quaylotest"), names.end());
}

TEST(Win32Setup, TheShellsOpenVerbReportsWhatItCannotOpen)
{
    std::string error;
    EXPECT_FALSE(quaylo::platform::openAsInvokingUser("C:\\no such folder\\no such file.quaylo-none", error));
    EXPECT_NE(error.find("error"), std::string::npos) << error;
}

// The account's processes from a process snapshot: this program among them, by its file name.
TEST(Win32Processes, ThisProgramIsListedWithItsNameAndStart)
{
    const auto processes = quaylo::platform::processesOfThisAccount();
    const auto self = std::find_if(processes.begin(), processes.end(),
                                   [](const quaylo::platform::AccountProcess &p) { return p.pid == GetCurrentProcessId(); });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->name, "platform_tests.exe");
    EXPECT_GT(self->started, 0U);
}
