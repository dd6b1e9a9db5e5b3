#include "platform/WindowStacking.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace quaylo::platform {

namespace {

// On its own connection, so that the watch never mixes with the toolkit's events.
class X11WindowStacking : public WindowStacking
{
public:
    explicit X11WindowStacking(Display *display) : m_display(display)
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XFlush(m_display);
    }
    ~X11WindowStacking() override { XCloseDisplay(m_display); }

    void setStack(const std::vector<std::uintptr_t> &windows) override
    {
        m_stack.assign(windows.begin(), windows.end());
        raiseStack();
    }

    int eventDescriptor() const override { return ConnectionNumber(m_display); }

    int processEvents() override
    {
        bool foreignCameUp = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Menus and tooltips (override-redirect) come and go above everything; the kiosk's
            // own raises come back as events of its own windows.
            switch (event.type) {
            case MapNotify:
                foreignCameUp |= !event.xmap.override_redirect && !isOurs(event.xmap.window);
                break;
            case ConfigureNotify:
                foreignCameUp |= !event.xconfigure.override_redirect && !isOurs(event.xconfigure.window);
                break;
            case CirculateNotify:
                foreignCameUp |= event.xcirculate.place == PlaceOnTop && !isOurs(event.xcirculate.window);
                break;
            default:
                break;
            }
        }
        if (!foreignCameUp || m_stack.empty() || stackIsOnTop())
            return 0;
        raiseStack();
        return 1;
    }

private:
    bool isOurs(Window window) const { return std::find(m_stack.begin(), m_stack.end(), window) != m_stack.end(); }

    // Whether the kiosk's windows are the topmost children of the root, in their order, with no
    // other mapped window among or above them (override-redirect ones aside).
    bool stackIsOnTop()
    {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return false;
        std::vector<Window> order(children, children + count); // bottom first
        if (children)
            XFree(children);
        const auto lowest = std::find_first_of(order.begin(), order.end(), m_stack.begin(), m_stack.end());
        std::size_t next = 0;
        for (auto it = lowest; it != order.end(); ++it) {
            if (next < m_stack.size() && *it == m_stack[next]) {
                ++next;
                continue;
            }
            if (isOurs(*it))
                return false; // ours, out of order
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, *it, &attributes) && attributes.map_state == IsViewable
                && !attributes.override_redirect)
                return false;
        }
        return true;
    }

    void raiseStack()
    {
        for (const Window window : m_stack)
            XRaiseWindow(m_display, window);
        XFlush(m_display);
    }

    Display *m_display;
    std::vector<Window> m_stack;
};

// Xlib's default handler ends the program on any error; here the likely one is a window of the
// stack destroyed meanwhile, which the next stack leaves out.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

std::unique_ptr<WindowStacking> openWindowStacking(const std::string &display, std::string &error)
{
    Display *connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!connection) {
        error = "cannot open the X display " + (display.empty() ? std::string("(default)") : display);
        return nullptr;
    }
    XSetErrorHandler(ignoreErrors);
    return std::make_unique<X11WindowStacking>(connection);
}

} // namespace quaylo::platform
