#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// Keeps the kiosk's own top-level windows above every other window of the display, in a given
// order. Without a window manager nothing enforces "stay on top" on X11: the backend watches the
// root window for windows being mapped or restacked and raises the kiosk's windows again. On
// Windows the topmost band does it. Windows are named by their native handle (the X window id,
// the HWND) as an integer.
class WindowStacking
{
public:
    virtual ~WindowStacking() = default;

    // The windows to keep on top, the lowest first; replaces the last stack and restacks now.
    virtual void setStack(const std::vector<std::uintptr_t> &windows) = 0;
    // A descriptor to watch for reading; when it is readable, call processEvents(). -1: the
    // backend needs no watching.
    virtual int eventDescriptor() const = 0;
    // Reads what arrived and restacks when another window came up. Returns how often it restacked.
    virtual int processEvents() = 0;
};

// For the display the kiosk's windows are on ("" for the default one). Null, with the reason in
// `error`, when there is none.
std::unique_ptr<WindowStacking> openWindowStacking(const std::string &display, std::string &error);

} // namespace quaylo::platform
