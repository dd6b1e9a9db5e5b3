#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

namespace {

using quaylo::platform::WindowInfo;

std::optional<WindowInfo> findByPid(quaylo::platform::WindowSystem &system, DWORD pid)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        for (const WindowInfo &window : system.topLevelWindows()) {
            if (window.pid == pid && window.visible && !window.caption.empty())
                return window;
        }
        Sleep(50);
    }
    return std::nullopt;
}

PROCESS_INFORMATION startNotepad()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    wchar_t command[] = L"notepad.exe";
    CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    return process;
}

} // namespace

TEST(Win32Windows, ReadsNotepadAndEndsIt)
{
    std::string error;
    auto system = quaylo::platform::openWindowSystem("", error);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->currentProcessId(), GetCurrentProcessId());

    PROCESS_INFORMATION notepad = startNotepad();
    ASSERT_NE(notepad.hProcess, nullptr);
    auto window = findByPid(*system, notepad.dwProcessId);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->className, "Notepad");
    const std::string exe = window->executable;
    ASSERT_GE(exe.size(), 11U);
    EXPECT_EQ(_stricmp(exe.substr(exe.size() - 11).c_str(), "notepad.exe"), 0) << exe;

    // A polite close ends it.
    EXPECT_TRUE(system->closeWindow(window->handle));
    EXPECT_EQ(WaitForSingleObject(notepad.hProcess, 5000), WAIT_OBJECT_0);
    CloseHandle(notepad.hProcess);
    CloseHandle(notepad.hThread);

    // A process is held, and ended by force.
    notepad = startNotepad();
    window = findByPid(*system, notepad.dwProcessId);
    ASSERT_TRUE(window);
    auto process = system->openProcess(window->pid);
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->ended());
    EXPECT_TRUE(process->terminate());
    EXPECT_EQ(WaitForSingleObject(notepad.hProcess, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(process->ended());
    CloseHandle(notepad.hProcess);
    CloseHandle(notepad.hThread);
}

namespace {

// A window on a thread of its own, which either pumps its messages or sleeps (hung).
struct WindowThread
{
    HWND window = nullptr;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool pumps = true;
};

DWORD WINAPI runWindow(void *parameter)
{
    auto &thread = *static_cast<WindowThread *>(parameter);
    thread.window = CreateWindowExW(0, L"STATIC", L"pinged", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetEvent(thread.ready);
    if (!thread.pumps) {
        WaitForSingleObject(thread.release, INFINITE);
    } else {
        MSG message;
        while (MsgWaitForMultipleObjects(1, &thread.release, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    }
    DestroyWindow(thread.window);
    return 0;
}

} // namespace

TEST(Win32Windows, APingIsAnsweredByAPumpingWindowAndTimesOutOnAHungOne)
{
    std::string error;
    auto system = quaylo::platform::openWindowSystem("", error);
    ASSERT_TRUE(system);
    for (const bool pumps : {true, false}) {
        WindowThread thread;
        thread.pumps = pumps;
        HANDLE handle = CreateThread(nullptr, 0, runWindow, &thread, 0, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread.ready, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(system->responds(reinterpret_cast<std::uintptr_t>(thread.window), 300), pumps);
        SetEvent(thread.release);
        WaitForSingleObject(handle, 5000);
        CloseHandle(handle);
        CloseHandle(thread.ready);
        CloseHandle(thread.release);
    }
}

namespace {

std::optional<WindowInfo> findByHandle(quaylo::platform::WindowSystem &system, HWND window)
{
    for (WindowInfo &info : system.topLevelWindows()) {
        if (info.handle == reinterpret_cast<std::uintptr_t>(window))
            return std::move(info);
    }
    return std::nullopt;
}

HWND makeWindow(const wchar_t *caption, HWND parent)
{
    const DWORD style = WS_VISIBLE | (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW);
    return CreateWindowExW(0, L"STATIC", caption, style, 0, 0, 100, 40, parent, nullptr, nullptr, nullptr);
}

} // namespace

TEST(Win32Windows, AWindowsChildrenAreReadAgainOnlyWhenItsCaptionChanges)
{
    std::string error;
    auto system = quaylo::platform::openWindowSystem("", error);
    ASSERT_TRUE(system);
    HWND dialog = makeWindow(L"Setup", nullptr);
    ASSERT_NE(dialog, nullptr);
    makeWindow(L"Next", dialog);

    auto seen = findByHandle(*system, dialog);
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->children.size(), 1U);
    EXPECT_EQ(seen->children.front().caption, "Next");
    EXPECT_NE(seen->executable, "~");

    makeWindow(L"Cancel", dialog);
    seen = findByHandle(*system, dialog);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->children.size(), 1U) << "an unchanged window is not read again";
    EXPECT_NE(seen->executable, "") << "what was read is kept";

    SetWindowTextW(dialog, L"Setup - step 2");
    seen = findByHandle(*system, dialog);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, "Setup - step 2");
    EXPECT_EQ(seen->children.size(), 2U);
    DestroyWindow(dialog);
}
