#include "platform/Taskbar.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(Taskbar, IsHiddenAndDisabledAndComesBack)
{
    // A stand-in taskbar with its Start button, for a desktop that has none.
    WNDCLASSW trayClass{};
    trayClass.lpfnWndProc = DefWindowProcW;
    trayClass.hInstance = GetModuleHandleW(nullptr);
    trayClass.lpszClassName = L"Shell_TrayWnd";
    RegisterClassW(&trayClass);
    HWND created = CreateWindowExW(0, L"Shell_TrayWnd", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 30, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(created, nullptr);
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    ASSERT_NE(tray, nullptr);
    HWND start = CreateWindowExW(0, L"Button", L"Start", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, tray, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(start, nullptr);

    quaylo::platform::showTaskbar(false);
    EXPECT_FALSE(IsWindowVisible(tray));
    EXPECT_FALSE(IsWindowEnabled(tray));
    EXPECT_FALSE(IsWindowVisible(start));

    quaylo::platform::showTaskbar(true);
    EXPECT_TRUE(IsWindowVisible(tray));
    EXPECT_TRUE(IsWindowEnabled(tray));
    EXPECT_TRUE(IsWindowVisible(start));
    DestroyWindow(created);
}
