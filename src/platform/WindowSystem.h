#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// A window of the desktop as the window manager of the kiosk sees it.
struct WindowInfo
{
    std::uintptr_t handle = 0;
    std::uint32_t pid = 0;    // of the program that owns it, as the system knows it (not as the window claims)
    std::string caption;      // UTF-8
    std::string className;
    std::string executable;   // full path; "~" when it cannot be read
    bool visible = false;
    bool foreground = false;
    std::vector<WindowInfo> children; // visible child windows with a caption and a class name
};

// A process held by a handle that stays valid however long it is kept: its id is never reused
// under it.
class ProcessHandle
{
public:
    virtual ~ProcessHandle() = default;
    // Whether it has ended, without waiting.
    virtual bool ended() = 0;
    // Ends it at once; whether that worked.
    virtual bool terminate() = 0;
};

// The desktop's top-level windows and their programs.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // One snapshot of the top-level windows, in stacking or enumeration order. Of a hidden window
    // only its handle and program may be read.
    virtual std::vector<WindowInfo> topLevelWindows() = 0;
    // Asks the window to close, the way its program expects (Windows: WM_CLOSE posted).
    virtual bool closeWindow(std::uintptr_t window) = 0;
    // Posts a command as its menu would (Windows: WM_COMMAND id, 0). Where there is no such thing
    // (X11), asks the window to close instead.
    virtual bool postCommand(std::uintptr_t window, int id) = 0;
    // Whether the window's program answers a ping within the time (Windows: WM_NULL sent with a
    // timeout; X11: _NET_WM_PING). A window that takes no ping counts as answering.
    virtual bool responds(std::uintptr_t window, int timeoutMs) = 0;
    // The process, to wait for and to end; null when it cannot be opened (another account).
    virtual std::unique_ptr<ProcessHandle> openProcess(std::uint32_t pid) = 0;
    virtual std::uint32_t currentProcessId() = 0;

    // A descriptor that turns readable when the desktop changes (X11: the display connection), so
    // that a watcher need not look at intervals while nothing happens; -1 where there is none.
    // topLevelWindows() takes what it signalled.
    virtual int changeDescriptor() { return -1; }
    // Whether changes are known that the next topLevelWindows() has not reported yet.
    virtual bool changesPending() { return false; }
    // Told whenever a call, whoever made it, took news of a change off the descriptor: a watcher
    // that stopped looking must hear of it though the descriptor will not signal it again.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): by value, so that an override can keep it
    virtual void setChangeListener(std::function<void()> /*listener*/) {}
};

// For the display the kiosk runs on ("" for the default). Null, with the reason, when there is none.
std::unique_ptr<WindowSystem> openWindowSystem(const std::string &display, std::string &error);

} // namespace quaylo::platform
