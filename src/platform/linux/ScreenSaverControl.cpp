/*
 * Holds back the X server's screen saver and display power saving, and hides the pointer, over a
 * connection of its own. The constructor asks once which extensions the server has, and the
 * setters skip what is missing without an error.
 */
#include "platform/ScreenSaverControl.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace quaylo::platform {

namespace {

class X11ScreenSaverControl : public ScreenSaverControl
{
public:
    explicit X11ScreenSaverControl(Display *display) : m_display(display)
    {
        int event = 0, error = 0, major = 0, minor = 0;
        // Suspending came with version 1.1 of the extension, so 1.0 counts as having no saver
        // control.
        m_hasSaver = XScreenSaverQueryExtension(m_display, &event, &error)
            && XScreenSaverQueryVersion(m_display, &major, &minor) && (major > 1 || (major == 1 && minor >= 1));
        m_hasDpms = DPMSQueryExtension(m_display, &event, &error) && DPMSCapable(m_display);
        m_hasFixes = XFixesQueryExtension(m_display, &event, &error);
    }
    // The suspension and the hidden pointer end with this connection.
    ~X11ScreenSaverControl() override { XCloseDisplay(m_display); }

    void setSystemScreenSaverAllowed(bool allowed) override
    {
        if (m_hasSaver)
            XScreenSaverSuspend(m_display, allowed ? False : True);
        if (m_hasDpms) {
            // Power saving is turned off only if it was on, and the flag remembers that. A second
            // call with false finds it off already and leaves the flag set, so a later true still
            // turns it back on. If it was off from the start, it stays off.
            if (!allowed) {
                CARD16 level = 0;
                BOOL enabled = False;
                DPMSInfo(m_display, &level, &enabled);
                if (enabled) {
                    m_dpmsWasEnabled = true;
                    DPMSDisable(m_display);
                }
            } else if (m_dpmsWasEnabled) {
                m_dpmsWasEnabled = false;
                DPMSEnable(m_display);
            }
        }
        XFlush(m_display);
    }

    void setPointerVisible(bool visible) override
    {
        // The server counts hide requests per client, so a repeated one must not be sent.
        if (!m_hasFixes || visible == m_pointerVisible)
            return;
        m_pointerVisible = visible;
        const Window root = DefaultRootWindow(m_display);
        if (visible)
            XFixesShowCursor(m_display, root);
        else
            XFixesHideCursor(m_display, root);
        XFlush(m_display);
    }

private:
    Display *m_display;
    bool m_hasSaver = false;
    bool m_hasDpms = false;
    bool m_hasFixes = false;
    bool m_dpmsWasEnabled = false;
    bool m_pointerVisible = true;
};

} // namespace

std::unique_ptr<ScreenSaverControl> openScreenSaverControl(const std::string &display, std::string &error)
{
    // A null name makes Xlib use the DISPLAY variable.
    Display *connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!connection) {
        error = "cannot open the X display";
        return nullptr;
    }
    return std::make_unique<X11ScreenSaverControl>(connection);
}

bool isScreenSaverCommand(const void *)
{
    return false;
}

} // namespace quaylo::platform
