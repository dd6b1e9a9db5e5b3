#include "platform/WindowStacking.h"

#include <windows.h>

namespace quaylo::platform {

namespace {

// The topmost band keeps the windows above every ordinary window; nothing to watch.
class Win32WindowStacking : public WindowStacking
{
public:
    void setStack(const std::vector<std::uintptr_t> &windows) override
    {
        // Each call puts its window at the top of the band, so the last one ends on top.
        for (const std::uintptr_t handle : windows)
            SetWindowPos(reinterpret_cast<HWND>(handle), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    int eventDescriptor() const override { return -1; }
    int processEvents() override { return 0; }
};

} // namespace

std::unique_ptr<WindowStacking> openWindowStacking(const std::string &, std::string &)
{
    return std::make_unique<Win32WindowStacking>();
}

} // namespace quaylo::platform
