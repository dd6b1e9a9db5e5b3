#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// The system's own screen saver and display power saving, and the mouse pointer, for the kiosk's
// idle screen saver.
class ScreenSaverControl
{
public:
    virtual ~ScreenSaverControl() = default;
    // Not allowed: the system's screen saver and display blanking stay off (the kiosk's screens
    // must stay in view). Allowed: they run as the system is set.
    virtual void setSystemScreenSaverAllowed(bool allowed) = 0;
    // Hides the pointer over the whole display, or shows it again.
    virtual void setPointerVisible(bool visible) = 0;
};

// For the display the kiosk runs on ("" for the default). Null, with the reason, when there is none.
std::unique_ptr<ScreenSaverControl> openScreenSaverControl(const std::string &display, std::string &error);

// Whether a native window message asks to start the system's screen saver (Windows:
// WM_SYSCOMMAND with SC_SCREENSAVE), so that a window can refuse it. Never on X11, where the
// suspension above is all it takes.
bool isScreenSaverCommand(const void *nativeMessage);

} // namespace quaylo::platform
