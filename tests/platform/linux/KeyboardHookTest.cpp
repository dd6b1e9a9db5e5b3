// The X11 keyboard hook against a real X server (scripts/test starts Xvfb, QUAYLO_TEST_DISPLAY).
// A victim client with the focus records the keys it gets; keys are typed through XTest, as
// xdotool types them.

#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"

#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace vk = quaylo::platform::vk;
using quaylo::platform::KeyChord;
using quaylo::platform::KeyEvent;

namespace {

struct Received
{
    KeySym keysym;
    unsigned state;
};

class X11Keyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        display = TestDisplay::name();
        if (display.empty())
            GTEST_SKIP() << TestDisplay::Missing;
        victim = x.connect();
        typist = x.connect();
        ASSERT_TRUE(victim && typist);
        window = XCreateSimpleWindow(victim, DefaultRootWindow(victim), 0, 0, 300, 200, 0, 0, 0);
        XSelectInput(victim, window, KeyPressMask | KeyReleaseMask);
        XMapRaised(victim, window);
        XSync(victim, False);
        XSetInputFocus(victim, window, RevertToPointerRoot, CurrentTime);
        XSync(victim, False);
        std::string error;
        hook = quaylo::platform::openKeyboardHook(display, error);
        ASSERT_TRUE(hook) << error;
        hook->setListener([this](const KeyEvent &event) { heard.push_back(event); });
        ASSERT_TRUE(hook->install());
    }
    void TearDown() override
    {
        hook.reset(); // before its connection and the victim's go
    }

    // Presses the keys in order and releases them in reverse, then lets both sides read.
    void type(std::initializer_list<KeySym> keys)
    {
        for (const KeySym keysym : keys)
            XTestFakeKeyEvent(typist, XKeysymToKeycode(typist, keysym), True, CurrentTime);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            XTestFakeKeyEvent(typist, XKeysymToKeycode(typist, *it), False, CurrentTime);
        XSync(typist, False);
        settle();
    }

    void settle(int milliseconds = 150)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            pollfd watch[] = {{hook->eventDescriptor(), POLLIN, 0}, {ConnectionNumber(victim), POLLIN, 0}};
            poll(watch, 2, 10);
            hook->processEvents();
            while (XPending(victim) > 0) {
                XEvent event;
                XNextEvent(victim, &event);
                if (event.type == KeyPress)
                    got.push_back({XkbKeycodeToKeysym(victim, static_cast<KeyCode>(event.xkey.keycode), 0, 0), event.xkey.state});
            }
        }
    }

    bool victimGot(KeySym keysym) const
    {
        return std::any_of(got.begin(), got.end(), [&](const Received &r) { return r.keysym == keysym; });
    }
    bool hookHeard(std::uint32_t virtualKey, bool alt, bool swallowed) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const KeyEvent &e) {
            return e.down && e.virtualKey == virtualKey && e.alt == alt && e.swallowed == swallowed;
        });
    }

    TestDisplay x; // first, so that its connections close last
    std::string display;
    Display *victim = nullptr;
    Display *typist = nullptr;
    Window window = 0;
    std::unique_ptr<quaylo::platform::KeyboardHook> hook;
    std::vector<Received> got;
    std::vector<KeyEvent> heard;
};

} // namespace

TEST_F(X11Keyboard, SwallowedChordsNeverReachAProgramWhateverTheLocks)
{
    ASSERT_TRUE(hook->setSwallowed({{vk::Tab, true}, {vk::F4, true}, {vk::Escape, false, true}, {vk::LWin}}).empty());
    type({XK_Alt_L, XK_Tab});
    type({XK_Alt_L, XK_F4});
    type({XK_Control_L, XK_Shift_L, XK_Escape}); // an extra modifier still matches
    type({XK_Super_L});
    EXPECT_FALSE(victimGot(XK_Tab));
    EXPECT_FALSE(victimGot(XK_F4));
    EXPECT_FALSE(victimGot(XK_Escape));
    EXPECT_FALSE(victimGot(XK_Super_L));
    EXPECT_TRUE(victimGot(XK_Alt_L)); // the modifiers themselves pass

    // CapsLock and NumLock on: still swallowed.
    type({XK_Caps_Lock});
    type({XK_Num_Lock});
    type({XK_Alt_L, XK_Tab});
    EXPECT_FALSE(victimGot(XK_Tab));
    type({XK_Caps_Lock});
    type({XK_Num_Lock});

    // The keys alone pass.
    type({XK_Tab});
    type({XK_F4});
    EXPECT_TRUE(victimGot(XK_Tab));
    EXPECT_TRUE(victimGot(XK_F4));

    // The listener heard everything, with the modifiers of the moment and whether it was swallowed.
    EXPECT_TRUE(hookHeard(vk::Tab, true, true));
    EXPECT_TRUE(hookHeard(vk::Tab, false, false));
    EXPECT_TRUE(hookHeard(vk::LWin, false, true));

    // Removed: nothing is held any more.
    got.clear();
    ASSERT_TRUE(hook->remove());
    type({XK_Alt_L, XK_Tab});
    EXPECT_TRUE(victimGot(XK_Tab));
}

TEST_F(X11Keyboard, TheListenerHearsKeysWhileAnotherProgramGrabsTheKeyboard)
{
    Display *grabber = XOpenDisplay(display.c_str());
    ASSERT_EQ(XGrabKeyboard(grabber, DefaultRootWindow(grabber), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XSync(grabber, False);
    type({XK_a});
    EXPECT_TRUE(hookHeard('A', false, false));
    EXPECT_FALSE(victimGot(XK_a)); // the grabber took it
    XCloseDisplay(grabber);
}

TEST_F(X11Keyboard, AChordAnotherProgramHoldsIsReportedAndKeymapChangesAreFollowed)
{
    Display *other = XOpenDisplay(display.c_str());
    XGrabKey(other, XKeysymToKeycode(other, XK_F7), AnyModifier, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    const auto refused = hook->setSwallowed({{vk::F1 + 6}, {vk::F4, true}});
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0], (KeyChord{vk::F1 + 6}));
    XCloseDisplay(other);

    // F4 moves to a keycode that had no key: Alt+<that key> is swallowed there too.
    int first = 0, last = 0;
    XDisplayKeycodes(typist, &first, &last);
    KeyCode spare = 0;
    for (int code = last; code >= first && !spare; --code) {
        if (XkbKeycodeToKeysym(typist, static_cast<KeyCode>(code), 0, 0) == NoSymbol)
            spare = static_cast<KeyCode>(code);
    }
    ASSERT_NE(spare, 0);
    KeySym f4 = XK_F4;
    XChangeKeyboardMapping(typist, spare, 1, &f4, 1);
    XSync(typist, False);
    settle(300);
    XTestFakeKeyEvent(typist, XKeysymToKeycode(typist, XK_Alt_L), True, CurrentTime);
    XTestFakeKeyEvent(typist, spare, True, CurrentTime);
    XTestFakeKeyEvent(typist, spare, False, CurrentTime);
    XTestFakeKeyEvent(typist, XKeysymToKeycode(typist, XK_Alt_L), False, CurrentTime);
    XSync(typist, False);
    settle();
    EXPECT_FALSE(std::any_of(got.begin(), got.end(), [](const Received &r) { return r.keysym == XK_F4; }));
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(typist, spare, 1, &none, 1);
    XSync(typist, False);
}
