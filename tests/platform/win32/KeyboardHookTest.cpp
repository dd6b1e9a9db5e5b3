#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace vk = quaylo::platform::vk;

namespace {

std::vector<UINT> g_keysSeen; // WM_KEYDOWN of the focused window

LRESULT CALLBACK victimProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        g_keysSeen.push_back(static_cast<UINT>(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

void send(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void pump(DWORD milliseconds = 300)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

} // namespace

TEST(Win32Keyboard, TheHookOnItsOwnThreadSwallowsChordsAndReportsEveryKey)
{
    WNDCLASSW victimClass{};
    victimClass.lpfnWndProc = victimProc;
    victimClass.hInstance = GetModuleHandleW(nullptr);
    victimClass.lpszClassName = L"Victim";
    RegisterClassW(&victimClass);
    HWND victim = CreateWindowExW(0, L"Victim", L"victim", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(victim, nullptr);
    SetForegroundWindow(victim);
    SetFocus(victim);

    std::string error;
    auto hook = quaylo::platform::openKeyboardHook("", error);
    ASSERT_TRUE(hook);
    std::vector<quaylo::platform::KeyEvent> heard;
    const DWORD mainThread = GetCurrentThreadId();
    bool onMainThread = true;
    hook->setListener([&](const quaylo::platform::KeyEvent &event) {
        heard.push_back(event);
        onMainThread &= GetCurrentThreadId() == mainThread;
    });
    ASSERT_TRUE(hook->install());
    EXPECT_TRUE(hook->install()); // twice does nothing
    EXPECT_TRUE(hook->setSwallowed({{vk::F4, false, true}, {vk::F1 + 8}}).empty()); // Ctrl+F4, F9

    send({VK_CONTROL, VK_F4});
    send({VK_F9});
    send({VK_F4});
    pump();
    const auto swallowedDown = [&](std::uint32_t key) {
        return std::any_of(heard.begin(), heard.end(), [&](const auto &e) { return e.down && e.virtualKey == key && e.swallowed; });
    };
    EXPECT_TRUE(swallowedDown(VK_F4));
    EXPECT_TRUE(swallowedDown(VK_F9));
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                            [](const auto &e) { return e.down && e.virtualKey == VK_F4 && !e.ctrl && !e.swallowed; }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(std::count(g_keysSeen.begin(), g_keysSeen.end(), VK_F9), 0);
    EXPECT_EQ(std::count(g_keysSeen.begin(), g_keysSeen.end(), VK_F4), 1); // only the plain F4

    EXPECT_TRUE(hook->remove());
    EXPECT_FALSE(hook->installed());
    heard.clear();
    send({VK_F9});
    pump(100);
    EXPECT_TRUE(heard.empty());
    DestroyWindow(victim);
}
