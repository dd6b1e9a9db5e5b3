#include "platform/win32/ShutdownPrivilege.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace quaylo::platform;

TEST(ShutdownPrivilege, EachActionIsForcedAndThePrivilegeCanBeEnabled)
{
    EXPECT_EQ(win32::exitWindowsFlags(SessionEnd::ShutDown), 5U);
    EXPECT_EQ(win32::exitWindowsFlags(SessionEnd::Restart), 6U);
    EXPECT_EQ(win32::exitWindowsFlags(SessionEnd::LogOff), 4U);

    ASSERT_TRUE(win32::enableShutdownPrivilege());
    // The token now says so.
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID shutdown{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown));
    PRIVILEGE_SET wanted{1, PRIVILEGE_SET_ALL_NECESSARY, {{shutdown, 0}}};
    BOOL held = FALSE;
    ASSERT_TRUE(PrivilegeCheck(token, &wanted, &held));
    EXPECT_TRUE(held);
    CloseHandle(token);
}
