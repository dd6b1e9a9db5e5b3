// The service manager's side under Wine: a service's whole life cycle, the scancode map in the
// registry, and the account behind a loopback connection.
#include "platform/ServiceControl.h"
#include "platform/ServiceSupport.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string besideThisProgram(const char *file)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + file;
}

} // namespace

TEST(Win32Service, IsInstalledStartedStoppedAndUninstalled)
{
    using quaylo::platform::ServiceState;
    std::string error;
    auto services = quaylo::platform::openServiceControl(error);
    ASSERT_TRUE(services) << error;
    const std::string name = "QuayloTestService";
    services->uninstall(name); // a leftover of an interrupted run
    ASSERT_FALSE(services->installed(name));

    const std::string program = besideThisProgram("service_standin.exe");
    ASSERT_TRUE(services->install(name, "Quaylo test service", program));
    EXPECT_TRUE(services->installed(name));
    // Its event log source names the program, whose messages show the service's lines.
    const wchar_t *source = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\QuayloTestService";
    wchar_t messages[MAX_PATH] = {};
    DWORD size = sizeof messages;
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, source, L"EventMessageFile", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           nullptr, messages, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(messages), std::wstring(program.begin(), program.end())) << "the test's folder is ASCII";
    EXPECT_EQ(services->state(name), ServiceState::Stopped);
    ASSERT_TRUE(services->start(name));
    EXPECT_EQ(services->state(name), ServiceState::Running);
    EXPECT_TRUE(services->stop(name));
    EXPECT_EQ(services->state(name), ServiceState::Stopped);
    EXPECT_TRUE(services->uninstall(name));
    EXPECT_FALSE(services->installed(name));
    EXPECT_EQ(services->state(name), ServiceState::Unknown);
    HKEY gone = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, source, 0, KEY_READ, &gone), ERROR_SUCCESS);
}

TEST(Win32Service, AStopIsWaitedForThoughTheServiceAsksForAnAbsurdWait)
{
    std::string error;
    auto services = quaylo::platform::openServiceControl(error);
    ASSERT_TRUE(services) << error;
    const std::string name = "QuayloSlowService";
    services->uninstall(name);
    ASSERT_TRUE(services->install(name, "Quaylo slow service", besideThisProgram("slow_stopping_service.exe")));
    ASSERT_TRUE(services->start(name));
    const ULONGLONG before = GetTickCount64();
    EXPECT_TRUE(services->stop(name)) << "the stop after its second of work was not seen";
    // Each sleep is bounded: the service's hint of about 50 days is not slept.
    EXPECT_LT(GetTickCount64() - before, 10000u);
    EXPECT_TRUE(services->uninstall(name));
}

TEST(Win32Service, TheScancodeMapTurningBothDeleteKeysOffIsWrittenAndDeleted)
{
    const std::vector<std::uint8_t> expected{0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x53, 0xE0, 0, 0, 0x53, 0, 0, 0, 0, 0};
    ASSERT_TRUE(quaylo::platform::writeScancodeMap(quaylo::platform::scancodeMapRemoving({0xE053, 0x0053})));
    std::vector<std::uint8_t> stored(64);
    DWORD size = static_cast<DWORD>(stored.size());
    DWORD type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layout", L"Scancode Map",
                           RRF_RT_ANY, &type, stored.data(), &size),
              ERROR_SUCCESS);
    stored.resize(size);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(stored, expected);

    EXPECT_TRUE(quaylo::platform::deleteScancodeMap());
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layout", L"Scancode Map",
                           RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}

TEST(Win32Service, TheAccountBehindALoopbackConnectionIsThisProcesssOwn)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    sockaddr_in clientAddress{};
    length = sizeof clientAddress;
    getsockname(client, reinterpret_cast<sockaddr *>(&clientAddress), &length);

    const auto account = quaylo::platform::localPeerAccount("127.0.0.1", ntohs(clientAddress.sin_port), "127.0.0.1", ntohs(address.sin_port));
    wchar_t user[256];
    DWORD userLength = 256;
    GetUserNameW(user, &userLength);
    if (!account) {
        closesocket(client);
        closesocket(listener);
        WSACleanup();
        GTEST_SKIP() << "this Wine does not tell the owner of a TCP connection";
    }
    EXPECT_EQ(account->name.size(), userLength - 1);
    EXPECT_FALSE(account->id.empty());
    EXPECT_FALSE(quaylo::platform::localPeerAccount("127.0.0.1", 1, "127.0.0.1", ntohs(address.sin_port))) << "no such peer";
    closesocket(client);
    closesocket(listener);
    WSACleanup();
}
