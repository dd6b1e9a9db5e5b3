// The X11 backend against a real X server (scripts/test starts Xvfb and names it in
// QUAYLO_TEST_DISPLAY). The kiosk's windows and a foreign program's come from two connections.

#include "platform/WindowStacking.h"

#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class X11Stacking : public testing::Test
{
protected:
    void SetUp() override
    {
        display = TestDisplay::name();
        if (display.empty())
            GTEST_SKIP() << TestDisplay::Missing;
        kiosk = x.connect();
        foreign = x.connect();
        ASSERT_TRUE(kiosk && foreign);
    }

    static Window map(Display *connection, bool overrideRedirect = false)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect;
        const Window window = XCreateWindow(connection, DefaultRootWindow(connection), 10, 10, 200, 100, 0, CopyFromParent,
                                            InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(connection, window);
        XSync(connection, False);
        return window;
    }

    // The root's children, bottom first, as another client sees them.
    std::vector<Window> stackingOrder() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(foreign, DefaultRootWindow(foreign), &root, &parent, &children, &count);
        std::vector<Window> order(children, children + count);
        if (children)
            XFree(children);
        return order;
    }

    static std::ptrdiff_t position(const std::vector<Window> &order, Window window)
    {
        return std::find(order.begin(), order.end(), window) - order.begin();
    }

    // Lets the backend read its events for a while; the restacks it made.
    static int pump(quaylo::platform::WindowStacking &stacking, int milliseconds = 300)
    {
        int restacks = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            pollfd watch{stacking.eventDescriptor(), POLLIN, 0};
            if (poll(&watch, 1, 20) > 0)
                restacks += stacking.processEvents();
        }
        return restacks;
    }

    TestDisplay x; // first, so that its connections close last
    std::string display;
    Display *kiosk = nullptr;
    Display *foreign = nullptr;
};

} // namespace

TEST_F(X11Stacking, KeepsTheKiosksWindowsAboveForeignOnesInTheirOrder)
{
    std::string error;
    const auto stacking = quaylo::platform::openWindowStacking(display, error);
    ASSERT_TRUE(stacking) << error;
    ASSERT_GE(stacking->eventDescriptor(), 0);
    const Window logon = map(kiosk);
    const Window bar = map(kiosk);
    stacking->setStack({logon, bar});
    XSync(foreign, False);
    auto order = stackingOrder();
    EXPECT_LT(position(order, logon), position(order, bar));
    EXPECT_EQ(order.back(), bar);

    // A program maps a window afterwards: it lands on top, and the kiosk's go back above it.
    const Window browser = map(foreign);
    EXPECT_EQ(stackingOrder().back(), browser);
    EXPECT_GE(pump(*stacking), 1);
    order = stackingOrder();
    EXPECT_LT(position(order, browser), position(order, logon));
    EXPECT_LT(position(order, logon), position(order, bar));
    EXPECT_EQ(order.back(), bar);
    EXPECT_EQ(pump(*stacking), 0); // its own raises do not start it again

    // A foreign raise is answered too.
    XRaiseWindow(foreign, browser);
    XSync(foreign, False);
    EXPECT_GE(pump(*stacking), 1);
    EXPECT_EQ(stackingOrder().back(), bar);

    // A menu or tooltip (override-redirect) may sit above.
    const Window popup = map(foreign, true);
    EXPECT_EQ(pump(*stacking), 0);
    EXPECT_EQ(stackingOrder().back(), popup);

    // A new order: the status window above the bar; the bar hidden leaves the stack.
    const Window status = map(kiosk);
    stacking->setStack({logon, status});
    XUnmapWindow(kiosk, bar);
    XSync(kiosk, False);
    pump(*stacking, 100);
    order = stackingOrder();
    EXPECT_LT(position(order, browser), position(order, logon));
    EXPECT_LT(position(order, logon), position(order, status));

    // A window of the stack that is gone does no harm.
    XDestroyWindow(kiosk, logon);
    XSync(kiosk, False);
    const Window another = map(foreign);
    EXPECT_GE(pump(*stacking), 1);
    order = stackingOrder();
    EXPECT_LT(position(order, another), position(order, status));
}

TEST(X11StackingOpen, AnUnreachableDisplaySaysWhy)
{
    std::string error;
    EXPECT_FALSE(quaylo::platform::openWindowStacking(":4711", error));
    EXPECT_NE(error.find(":4711"), std::string::npos) << error;
}
