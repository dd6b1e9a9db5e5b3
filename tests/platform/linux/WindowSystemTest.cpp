// The X11 window system against a real X server without a window manager (scripts/test starts
// Xvfb, QUAYLO_TEST_DISPLAY), with real foreign clients.

#include "platform/WindowSystem.h"

#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using quaylo::platform::WindowInfo;

class X11Windows : public testing::Test
{
protected:
    void SetUp() override
    {
        display = TestDisplay::name();
        if (display.empty())
            GTEST_SKIP() << TestDisplay::Missing;
        std::string error;
        system = quaylo::platform::openWindowSystem(display, error);
        ASSERT_TRUE(system) << error;
    }
    void TearDown() override
    {
        for (const pid_t pid : children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t spawnXmessage(const char *text)
    {
        setenv("DISPLAY", display.c_str(), 1);
        const char *argv[] = {"xmessage", text, nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawnp(&pid, "xmessage", nullptr, nullptr, const_cast<char **>(argv), environ), 0);
        children.push_back(pid);
        return pid;
    }

    // A client of its own that forges _NET_WM_PID, has no WM_CLASS and does not take WM_DELETE_WINDOW.
    pid_t spawnForger()
    {
        const pid_t pid = fork();
        if (pid == 0) {
            Display *d = XOpenDisplay(display.c_str());
            const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 50, 0, 0, 0);
            XStoreName(d, w, "forged");
            const long claimed = 1;
            XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(&claimed), 1);
            const Window named = XCreateSimpleWindow(d, w, 0, 0, 20, 20, 0, 0, 0);
            XStoreName(d, named, "OK");
            XMapWindow(d, named);
            XMapWindow(d, w);
            XSync(d, False);
            for (;;) {
                XEvent event;
                XNextEvent(d, &event); // the connection killed: Xlib ends the process
            }
        }
        children.push_back(pid);
        return pid;
    }

    // A client whose window takes pings; it answers them or, hung, never reads its events.
    pid_t spawnPingable(const char *caption, bool answers)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            Display *d = XOpenDisplay(display.c_str());
            const Window root = DefaultRootWindow(d);
            const Window w = XCreateSimpleWindow(d, root, 0, 0, 100, 50, 0, 0, 0);
            XStoreName(d, w, caption);
            Atom ping = XInternAtom(d, "_NET_WM_PING", False);
            XSetWMProtocols(d, w, &ping, 1);
            XMapWindow(d, w);
            XSync(d, False);
            for (;;) {
                if (!answers) {
                    pause();
                    continue;
                }
                XEvent event;
                XNextEvent(d, &event);
                if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == ping) {
                    event.xclient.window = root;
                    XSendEvent(d, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
                    XFlush(d);
                }
            }
        }
        children.push_back(pid);
        return pid;
    }

    std::optional<WindowInfo> waitForWindow(const std::string &caption)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            for (const WindowInfo &window : system->topLevelWindows()) {
                if (window.caption == caption && window.visible)
                    return window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    static bool exits(pid_t pid)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string display;
    std::unique_ptr<quaylo::platform::WindowSystem> system;
    std::vector<pid_t> children;
};

} // namespace

TEST_F(X11Windows, ReadsForeignWindowsAsTheServerKnowsThem)
{
    const pid_t xmessage = spawnXmessage("hello");
    const auto window = waitForWindow("xmessage");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->pid, static_cast<std::uint32_t>(xmessage)); // xmessage sets no _NET_WM_PID
    EXPECT_EQ(window->className, "Xmessage");
    EXPECT_EQ(window->executable.substr(window->executable.rfind('/') + 1), "xmessage");

    const pid_t forger = spawnForger();
    const auto forged = waitForWindow("forged");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->pid, static_cast<std::uint32_t>(forger)); // not the pid it claims
    EXPECT_EQ(forged->className, "");
    ASSERT_EQ(forged->children.size(), 1U);
    EXPECT_EQ(forged->children[0].caption, "OK");
    EXPECT_EQ(system->currentProcessId(), static_cast<std::uint32_t>(getpid()));
}

TEST_F(X11Windows, ClosesPolitelyOrCutsTheClientOffAndEndsProcesses)
{
    const pid_t polite = spawnXmessage("close me");
    auto window = waitForWindow("xmessage");
    ASSERT_TRUE(window);
    system->closeWindow(window->handle); // WM_DELETE_WINDOW
    EXPECT_TRUE(exits(polite));

    const pid_t forger = spawnForger();
    const auto forged = waitForWindow("forged");
    ASSERT_TRUE(forged);
    system->closeWindow(forged->handle); // it takes no WM_DELETE_WINDOW: its connection is cut
    EXPECT_TRUE(exits(forger));

    const pid_t stubborn = spawnXmessage("end me");
    window = waitForWindow("xmessage");
    ASSERT_TRUE(window);
    auto process = system->openProcess(window->pid);
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->ended());
    EXPECT_TRUE(process->terminate());
    EXPECT_TRUE(exits(stubborn));
    EXPECT_TRUE(process->ended());
    EXPECT_FALSE(system->openProcess(0));
}

TEST_F(X11Windows, FollowsCaptionsAndVisibilityAfterTheFirstRead)
{
    Display *own = XOpenDisplay(display.c_str());
    ASSERT_NE(own, nullptr);
    const Window window = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 100, 50, 0, 0, 0);
    XStoreName(own, window, "first");
    XMapWindow(own, window);
    XSync(own, False);
    ASSERT_TRUE(waitForWindow("first"));

    // The tick after a change sees it: the snapshot is kept up to date from the server's events.
    XStoreName(own, window, "second");
    XSync(own, False);
    EXPECT_TRUE(waitForWindow("second"));
    XUnmapWindow(own, window);
    XSync(own, False);
    bool hidden = false;
    for (int attempt = 0; attempt < 100 && !hidden; ++attempt) {
        for (const WindowInfo &info : system->topLevelWindows())
            hidden |= info.handle == window && !info.visible;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(hidden);
    XDestroyWindow(own, window);
    XSync(own, False);
    bool gone = false;
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
        const auto windows = system->topLevelWindows();
        gone = std::none_of(windows.begin(), windows.end(), [&](const WindowInfo &info) { return info.handle == window; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone);
    XCloseDisplay(own);
}

TEST_F(X11Windows, APingIsAnsweredByALiveProgramAndNotByAHungOne)
{
    spawnPingable("answers", true);
    spawnPingable("hung", false);
    spawnXmessage("no ping");
    const auto answers = waitForWindow("answers");
    const auto hung = waitForWindow("hung");
    const auto plain = waitForWindow("xmessage");
    ASSERT_TRUE(answers && hung && plain);
    EXPECT_TRUE(system->responds(answers->handle, 2000));
    EXPECT_FALSE(system->responds(hung->handle, 200));
    EXPECT_TRUE(system->responds(plain->handle, 200)) << "a window that takes no ping counts as answering";
    // The answer of the hung one's ping never comes; a later ping of the live one is not mistaken.
    EXPECT_TRUE(system->responds(answers->handle, 2000));
}

// A change read off the connection by any call (here a ping's round trip) leaves the descriptor
// with nothing to signal: the listener hears of it instead, and the next snapshot holds it.
TEST_F(X11Windows, AChangeReadByAnyCallIsToldToTheListener)
{
    system->topLevelWindows();
    int told = 0;
    system->setChangeListener([&] { ++told; });
    Display *own = XOpenDisplay(display.c_str());
    ASSERT_NE(own, nullptr);
    const Window window = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 100, 50, 0, 0, 0);
    XStoreName(own, window, "read by a ping");
    XMapWindow(own, window);
    XSync(own, False);

    pollfd signalled{system->changeDescriptor(), POLLIN, 0};
    ASSERT_EQ(poll(&signalled, 1, 2000), 1) << "the server never told of the new window";
    EXPECT_TRUE(system->responds(window, 200));
    EXPECT_GT(told, 0);
    signalled.revents = 0;
    EXPECT_EQ(poll(&signalled, 1, 0), 0) << "the change was still there to be signalled";
    EXPECT_TRUE(system->changesPending());
    const auto windows = system->topLevelWindows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [&](const WindowInfo &info) { return info.handle == window && info.visible; }));
    system->setChangeListener({});
    XCloseDisplay(own);
}

// Any program may write the root's client list, and a window kept out of the window manager's
// care is in none: the root's own children are read besides the list.
TEST_F(X11Windows, AWindowOutsideTheClientListIsStillSeen)
{
    Display *own = XOpenDisplay(display.c_str());
    ASSERT_NE(own, nullptr);
    const Window root = DefaultRootWindow(own);
    const Window listed = XCreateSimpleWindow(own, root, 0, 0, 100, 50, 0, 0, 0);
    XStoreName(own, listed, "listed");
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window hidden = XCreateWindow(own, root, 0, 0, 200, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect, &attributes);
    const Atom clientList = XInternAtom(own, "_NET_CLIENT_LIST", False);
    XChangeProperty(own, root, clientList, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&listed), 1);
    XMapWindow(own, listed);
    XMapWindow(own, hidden);
    XSync(own, False);

    ASSERT_TRUE(waitForWindow("listed"));
    const auto windows = system->topLevelWindows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [&](const WindowInfo &info) { return info.handle == hidden && info.visible; }));
    XDeleteProperty(own, root, clientList);
    XCloseDisplay(own);
}
