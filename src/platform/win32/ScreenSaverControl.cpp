#include "platform/ScreenSaverControl.h"

#include <windows.h>

namespace quaylo::platform {

namespace {

class Win32ScreenSaverControl : public ScreenSaverControl
{
public:
    ~Win32ScreenSaverControl() override
    {
        setSystemScreenSaverAllowed(true);
        setPointerVisible(true);
    }

    void setSystemScreenSaverAllowed(bool allowed) override
    {
        // Keeps the display on; the screen saver command itself is refused by the kiosk's windows.
        SetThreadExecutionState(allowed ? ES_CONTINUOUS : ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    }

    void setPointerVisible(bool visible) override
    {
        if (visible == m_pointerVisible)
            return;
        m_pointerVisible = visible;
        // The display counter is per thread and may have been raised by others: three steps.
        for (int step = 0; step < 3; ++step)
            ShowCursor(visible ? TRUE : FALSE);
    }

private:
    bool m_pointerVisible = true;
};

} // namespace

std::unique_ptr<ScreenSaverControl> openScreenSaverControl(const std::string &, std::string &)
{
    return std::make_unique<Win32ScreenSaverControl>();
}

bool isScreenSaverCommand(const void *nativeMessage)
{
    const auto *message = static_cast<const MSG *>(nativeMessage);
    return message && message->message == WM_SYSCOMMAND && (message->wParam & 0xFFF0) == SC_SCREENSAVE;
}

} // namespace quaylo::platform
