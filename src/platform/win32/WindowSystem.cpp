#include "platform/WindowSystem.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

namespace quaylo::platform {

namespace {

constexpr int kMaxText = 1024;

class Win32Process : public ProcessHandle
{
public:
    explicit Win32Process(HANDLE process) : m_process(process) {}
    ~Win32Process() override { CloseHandle(m_process); }
    bool ended() override { return WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0; }
    bool terminate() override { return TerminateProcess(m_process, 0) != 0 || ended(); }

private:
    HANDLE m_process;
};

std::string windowText(HWND window)
{
    wchar_t text[kMaxText + 1];
    const int length = GetWindowTextW(window, text, kMaxText + 1);
    return length > 0 ? win32::toUtf8(text, static_cast<std::size_t>(length)) : std::string();
}

std::string classOf(HWND window)
{
    wchar_t text[kMaxText + 1];
    const int length = GetClassNameW(window, text, kMaxText + 1);
    return length > 0 ? win32::toUtf8(text, static_cast<std::size_t>(length)) : std::string();
}

std::string executableOf(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return "~";
    wchar_t path[MAX_PATH * 4];
    DWORD size = static_cast<DWORD>(std::size(path));
    std::string result = "~";
    if (QueryFullProcessImageNameW(process, 0, path, &size))
        result = win32::toUtf8(path, size);
    CloseHandle(process);
    return result;
}

BOOL CALLBACK collect(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

WindowInfo read(HWND window, HWND foreground, bool withChildren)
{
    WindowInfo info;
    info.handle = reinterpret_cast<std::uintptr_t>(window);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    info.pid = pid;
    info.caption = windowText(window);
    info.className = classOf(window);
    info.visible = IsWindowVisible(window) != FALSE;
    info.foreground = window == foreground;
    if (!withChildren)
        return info;
    info.executable = executableOf(pid);
    std::vector<HWND> children;
    EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        WindowInfo named = read(child, foreground, false);
        if (named.visible && !named.caption.empty() && !named.className.empty())
            info.children.push_back(std::move(named));
    }
    return info;
}

class Win32WindowSystem : public WindowSystem
{
public:
    std::vector<WindowInfo> topLevelWindows() override
    {
        std::vector<HWND> windows;
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
        const HWND foreground = GetForegroundWindow();
        std::vector<WindowInfo> result;
        for (HWND window : windows) {
            // Child windows are read for shown windows only: the others are never looked at.
            const bool shown = IsWindowVisible(window) != FALSE;
            result.push_back(read(window, foreground, shown));
        }
        return result;
    }

    bool closeWindow(std::uintptr_t window) override
    {
        return PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0) != 0;
    }

    bool responds(std::uintptr_t window, int timeoutMs) override
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(reinterpret_cast<HWND>(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                   static_cast<UINT>(timeoutMs > 0 ? timeoutMs : 0), &result) != 0;
    }

    // Posted, never sent: a hung window must not stall the kiosk's main thread.
    bool postCommand(std::uintptr_t window, int id) override
    {
        return PostMessageW(reinterpret_cast<HWND>(window), WM_COMMAND, static_cast<WPARAM>(id), 0) != 0;
    }

    std::unique_ptr<ProcessHandle> openProcess(std::uint32_t pid) override
    {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
        return process ? std::make_unique<Win32Process>(process) : nullptr;
    }

    std::uint32_t currentProcessId() override { return GetCurrentProcessId(); }
};

} // namespace

std::unique_ptr<WindowSystem> openWindowSystem(const std::string &, std::string &)
{
    return std::make_unique<Win32WindowSystem>();
}

} // namespace quaylo::platform
