#include "platform/WindowSystem.h"

#include "platform/linux/Pidfd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <climits>
#include <functional>

namespace quaylo::platform {

namespace {

// A process by its pidfd: the id cannot be reused under it.
class PidfdProcess : public ProcessHandle
{
public:
    explicit PidfdProcess(int fd) : m_fd(fd) {}
    ~PidfdProcess() override { close(m_fd); }
    bool ended() override
    {
        pollfd watch{m_fd, POLLIN, 0};
        return poll(&watch, 1, 0) > 0;
    }
    bool terminate() override { return signalPidfd(m_fd, SIGKILL) == 0 || ended(); }

private:
    int m_fd;
};

// Windows of other clients vanish between two requests: their errors are expected.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

class X11WindowSystem : public WindowSystem
{
public:
    explicit X11WindowSystem(Display *display) : m_display(display)
    {
        const auto atom = [&](const char *name) { return XInternAtom(m_display, name, False); };
        m_clientList = atom("_NET_CLIENT_LIST");
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_wmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_wmState = atom("WM_STATE");
        m_wmProtocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        m_ping = atom("_NET_WM_PING");
        int event = 0, error = 0;
        m_hasXRes = XResQueryExtension(m_display, &event, &error);
        // The desktop is read once and then kept up to date from the server's events, so a tick
        // costs no round trip per window.
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask | PropertyChangeMask);
        XFlush(m_display);
    }
    ~X11WindowSystem() override { XCloseDisplay(m_display); }

    std::vector<WindowInfo> topLevelWindows() override
    {
        const auto previous = XSetErrorHandler(ignoreErrors);
        const Window root = DefaultRootWindow(m_display);
        takeChanges();
        const bool changes = m_listChanged || !m_stale.empty();
        if (m_listChanged) {
            m_listChanged = false;
            m_order = clientWindows(root);
            std::unordered_map<Window, WindowInfo> known;
            for (const Window window : m_order) {
                auto found = m_cache.find(window);
                if (found == m_cache.end()) {
                    // Told of its changes before it is read, so none slips between.
                    XSelectInput(m_display, window, PropertyChangeMask | StructureNotifyMask);
                    m_stale.insert(window);
                    known.emplace(window, WindowInfo{});
                } else {
                    known.emplace(window, std::move(found->second));
                }
            }
            m_cache = std::move(known);
        }
        for (const Window window : m_stale) {
            if (const auto found = m_cache.find(window); found != m_cache.end())
                found->second = read(window);
        }
        m_stale.clear();
        const Window active = activeWindow();
        std::vector<WindowInfo> windows;
        windows.reserve(m_order.size());
        for (const Window window : m_order) {
            WindowInfo info = m_cache[window];
            info.foreground = window == active;
            windows.push_back(std::move(info));
        }
        if (changes)
            XSync(m_display, False); // the requests of the changes out, their errors in while ignored
        XSetErrorHandler(previous);
        takeChanges();
        return windows;
    }

    bool closeWindow(std::uintptr_t handle) override
    {
        const auto window = static_cast<Window>(handle);
        const auto previous = XSetErrorHandler(ignoreErrors);
        if (takesDelete(window)) {
            sendProtocol(window, m_deleteWindow, CurrentTime, 0);
        } else {
            XKillClient(m_display, window); // a window that cannot be asked loses its connection
        }
        XSync(m_display, False);
        XSetErrorHandler(previous);
        takeChanges();
        return true;
    }

    bool postCommand(std::uintptr_t window, int) override
    {
        return closeWindow(window); // X has no menu commands a window could be sent
    }

    int changeDescriptor() override { return ConnectionNumber(m_display); }

    bool changesPending() override { return m_listChanged || !m_stale.empty() || XQLength(m_display) > 0; }

    void setChangeListener(std::function<void()> listener) override { m_changeListener = std::move(listener); }

    bool responds(std::uintptr_t handle, int timeoutMs) override
    {
        const bool answered = waitForPing(handle, timeoutMs);
        takeChanges();
        return answered;
    }

    std::unique_ptr<ProcessHandle> openProcess(std::uint32_t pid) override
    {
        if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX))
            return nullptr;
        const int fd = openPidfd(static_cast<pid_t>(pid));
        return fd < 0 ? nullptr : std::make_unique<PidfdProcess>(fd);
    }

    std::uint32_t currentProcessId() override { return static_cast<std::uint32_t>(getpid()); }

private:
    bool waitForPing(std::uintptr_t handle, int timeoutMs)
    {
        const auto window = static_cast<Window>(handle);
        const Window root = DefaultRootWindow(m_display);
        const auto previous = XSetErrorHandler(ignoreErrors);
        const bool pingable = takesProtocol(window, m_ping);
        XSetErrorHandler(previous);
        if (!pingable)
            return true;
        // The program sends the ping back to the root window, where this connection listens.
        const long serial = ++m_pingSerial;
        sendProtocol(window, m_ping, serial, static_cast<long>(window));
        XFlush(m_display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            XEvent event;
            while (XCheckTypedWindowEvent(m_display, root, ClientMessage, &event)) {
                if (event.xclient.message_type == m_wmProtocols && static_cast<Atom>(event.xclient.data.l[0]) == m_ping
                    && event.xclient.data.l[1] == serial)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()));
            XEventsQueued(m_display, QueuedAfterReading);
        }
    }

    // Every call that reads the connection (each XSync does) takes what it brought: recorded for
    // the next snapshot, and told to the listener, as the descriptor has nothing left to signal.
    void takeChanges()
    {
        if (takeEvents(DefaultRootWindow(m_display)) && m_changeListener)
            m_changeListener();
    }

    // What changed since the last tick: the list of windows (a window made, gone, shown, hidden,
    // framed), or a window's own properties. Whether anything did.
    bool takeEvents(Window root)
    {
        bool changed = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            switch (event.type) {
            case CreateNotify:
                m_listChanged = true;
                break;
            case DestroyNotify:
                // Its id may come back for another client's window, which must be read and
                // listened to afresh.
                m_listChanged = true;
                m_cache.erase(event.xdestroywindow.window);
                break;
            case MapNotify:
                m_listChanged = true;
                m_stale.insert(event.xmap.window);
                break;
            case UnmapNotify:
                m_listChanged = true;
                m_stale.insert(event.xunmap.window);
                break;
            case ReparentNotify:
                m_listChanged = true;
                m_stale.insert(event.xreparent.window);
                break;
            case PropertyNotify:
                if (event.xproperty.window != root)
                    m_stale.insert(event.xproperty.window);
                else if (event.xproperty.atom == m_clientList)
                    m_listChanged = true;
                else
                    continue;
                break;
            default:
                continue;
            }
            changed = true;
        }
        return changed;
    }

    // The window manager's client list, where one keeps it, and the root's children, each taken
    // down to the window that carries WM_STATE when a frame holds one: a window kept out of the
    // window manager's care (override-redirect) is in no list, and any program may write the list.
    std::vector<Window> clientWindows(Window root)
    {
        std::vector<Window> clients = windowList(root, m_clientList);
        std::unordered_set<Window> listed(clients.begin(), clients.end());
        for (const Window child : children(root)) {
            const Window client = clientOf(child);
            if (listed.insert(client).second)
                clients.push_back(client);
        }
        return clients;
    }

    Window clientOf(Window window)
    {
        if (hasProperty(window, m_wmState))
            return window;
        for (const Window child : children(window)) {
            if (hasProperty(child, m_wmState))
                return child;
        }
        return window;
    }

    std::vector<Window> children(Window window)
    {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &list, &count))
            return {};
        std::vector<Window> result(list, list + count);
        if (list)
            XFree(list);
        return result;
    }

    std::vector<Window> windowList(Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<Window> result;
        if (XGetWindowProperty(m_display, window, property, 0, 65536, False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            result.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return result;
    }

    bool hasProperty(Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const bool found = XGetWindowProperty(m_display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                              &count, &after, &data) == Success
                           && type != None;
        if (data)
            XFree(data);
        return found;
    }

    Window activeWindow()
    {
        const std::vector<Window> active = windowList(DefaultRootWindow(m_display), m_activeWindow);
        if (!active.empty())
            return active.front();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        return focus;
    }

    std::string caption(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::string text;
        if (XGetWindowProperty(m_display, window, m_wmName, 0, 1024, False, m_utf8, &type, &format, &count, &after, &data)
                == Success
            && data && type == m_utf8 && format == 8)
            text.assign(reinterpret_cast<const char *>(data), count);
        if (data)
            XFree(data);
        if (!text.empty())
            return text;
        char *name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            text = name; // Latin-1 in principle; kept as the bytes come
            XFree(name);
        }
        return text;
    }

    std::string className(Window window)
    {
        XClassHint hint{};
        std::string text;
        if (XGetClassHint(m_display, window, &hint)) {
            if (hint.res_class)
                text = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        return text; // no WM_CLASS: still a window, of class ""
    }

    // The pid as the server knows the client, never the window's own claim (_NET_WM_PID).
    std::uint32_t pidOf(Window window)
    {
        if (!m_hasXRes)
            return 0;
        XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue *values = nullptr;
        std::uint32_t pid = 0;
        if (XResQueryClientIds(m_display, 1, &spec, &count, &values) == Success) {
            for (long i = 0; i < count && pid == 0; ++i) {
                const pid_t found = XResGetClientPid(&values[i]);
                if (found > 0)
                    pid = static_cast<std::uint32_t>(found);
            }
            XResClientIdsDestroy(count, values);
        }
        return pid;
    }

    static std::string executableOf(std::uint32_t pid)
    {
        if (pid == 0)
            return "~";
        char path[4096];
        const std::string link = "/proc/" + std::to_string(pid) + "/exe";
        const ssize_t size = readlink(link.c_str(), path, sizeof path - 1);
        return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : "~";
    }

    bool takesDelete(Window window) { return takesProtocol(window, m_deleteWindow); }

    // A WM_PROTOCOLS message, as a window manager sends it.
    void sendProtocol(Window window, Atom protocol, long time, long extra)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_wmProtocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(protocol);
        event.xclient.data.l[1] = time;
        event.xclient.data.l[2] = extra;
        XSendEvent(m_display, window, False, NoEventMask, &event);
    }

    bool takesProtocol(Window window, Atom protocol)
    {
        Atom *protocols = nullptr;
        int count = 0;
        bool takes = false;
        if (XGetWMProtocols(m_display, window, &protocols, &count)) {
            takes = std::find(protocols, protocols + count, protocol) != protocols + count;
            XFree(protocols);
        }
        return takes;
    }

    WindowInfo read(Window window)
    {
        WindowInfo info;
        info.handle = window;
        XWindowAttributes attributes{};
        info.visible = XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
        info.caption = caption(window);
        info.className = className(window);
        info.pid = pidOf(window);
        info.executable = executableOf(info.pid);
        for (const Window child : children(window)) {
            WindowInfo named;
            named.handle = child;
            XWindowAttributes childAttributes{};
            named.visible = XGetWindowAttributes(m_display, child, &childAttributes) && childAttributes.map_state == IsViewable;
            named.caption = caption(child);
            named.className = className(child);
            if (named.visible && !named.caption.empty())
                info.children.push_back(std::move(named));
        }
        return info;
    }

    Display *m_display;
    bool m_listChanged = true;
    std::vector<Window> m_order;
    std::unordered_map<Window, WindowInfo> m_cache;
    std::set<Window> m_stale;
    Atom m_clientList, m_activeWindow, m_wmName, m_utf8, m_wmState, m_wmProtocols, m_deleteWindow, m_ping;
    long m_pingSerial = 0;
    bool m_hasXRes = false;
    std::function<void()> m_changeListener;
};

} // namespace

std::unique_ptr<WindowSystem> openWindowSystem(const std::string &display, std::string &error)
{
    Display *connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!connection) {
        error = "cannot open the X display " + (display.empty() ? std::string("(default)") : display);
        return nullptr;
    }
    return std::make_unique<X11WindowSystem>(connection);
}

} // namespace quaylo::platform
