#include "platform/WindowSystem.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

#include <unordered_map>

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

// What a window shows of itself on every look: cheap to read. Of a hidden window, which is never
// looked at closer, only who owns it: the desktop holds many more hidden windows than shown ones.
WindowInfo readOutline(HWND window, HWND foreground)
{
    WindowInfo info;
    info.handle = reinterpret_cast<std::uintptr_t>(window);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    info.pid = pid;
    info.visible = IsWindowVisible(window) != FALSE;
    if (!info.visible)
        return info;
    info.caption = windowText(window);
    info.className = classOf(window);
    info.foreground = window == foreground;
    return info;
}

// Its program's file and its named children: a process to open and a walk over every child.
void readDetails(HWND window, WindowInfo &info)
{
    info.executable = executableOf(info.pid);
    std::vector<HWND> children;
    EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        WindowInfo named = readOutline(child, nullptr);
        if (named.visible && !named.caption.empty() && !named.className.empty())
            info.children.push_back(std::move(named));
    }
}

class Win32WindowSystem : public WindowSystem
{
public:
    // The details of a shown window are read when it is first seen and again only when its caption
    // changes (a dialog that turns into another), as a look every tick at every window's process
    // and children would cost the kiosk far more than the windows change.
    std::vector<WindowInfo> topLevelWindows() override
    {
        std::vector<HWND> windows;
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
        const HWND foreground = GetForegroundWindow();
        std::vector<WindowInfo> result;
        result.reserve(windows.size());
        std::unordered_map<HWND, WindowInfo> known;
        for (HWND window : windows) {
            WindowInfo info = readOutline(window, foreground);
            if (info.visible) {
                const auto found = m_known.find(window);
                if (found != m_known.end() && sameWindow(found->second, info)) {
                    info.executable = found->second.executable;
                    info.children = found->second.children;
                } else {
                    readDetails(window, info);
                }
                known.emplace(window, info);
            }
            result.push_back(std::move(info));
        }
        m_known = std::move(known);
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

private:
    // A handle that a new window of another program took over is a new window.
    static bool sameWindow(const WindowInfo &seen, const WindowInfo &now)
    {
        return seen.pid == now.pid && seen.caption == now.caption && seen.className == now.className;
    }

    std::unordered_map<HWND, WindowInfo> m_known; // the shown windows of the last look
};

} // namespace

std::unique_ptr<WindowSystem> openWindowSystem(const std::string &, std::string &)
{
    return std::make_unique<Win32WindowSystem>();
}

} // namespace quaylo::platform
