#include "platform/Taskbar.h"

#include <windows.h>

namespace quaylo::platform {

void showTaskbar(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (tray) {
        EnableWindow(tray, show ? TRUE : FALSE);
        ShowWindow(tray, command);
    }
    // The Start button is a window of its own on newer systems (class atom 0xC017), a child of
    // the taskbar on older ones.
    if (HWND start = FindWindowW(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xC017)), L"Start"))
        ShowWindow(start, command);
    if (tray)
        ShowWindow(tray, command);
    if (HWND button = FindWindowExW(tray, nullptr, L"Button", L"Start"))
        ShowWindow(button, command);
}

} // namespace quaylo::platform
