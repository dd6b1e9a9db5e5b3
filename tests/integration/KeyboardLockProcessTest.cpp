// The kiosk under the test run's X server holds the system key combinations while its logon
// screen is shown, and lets them go when it ends: another client's grab of each fails meanwhile.

#include "KeyGrabs.h"
#include "KioskDesktop.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <initializer_list>

namespace {

// A kiosk on its logon screen, on the test run's X server.
class KeyboardLockProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        desktop.settings()->setPaymentDevice(0);
        kiosk.setProcessEnvironment(desktop.environment);
        kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
        ASSERT_TRUE(kiosk.waitForStarted(5000));
        ASSERT_TRUE(desktop.waitForLogonScreen());
    }
    void TearDown() override
    {
        if (kiosk.state() != QProcess::NotRunning) {
            kiosk.kill();
            kiosk.waitForFinished(5000);
        }
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    QProcess kiosk;
};

} // namespace

TEST_F(KeyboardLockProcess, TheLogonScreenHoldsTheSystemCombinationsUntilTheKioskEnds)
{
    const struct
    {
        const char *what;
        KeySym key;
        unsigned modifiers;
    } chords[] = {
        {"Alt+Tab", XK_Tab, Mod1Mask},
        {"Alt+F4", XK_F4, Mod1Mask},
        {"Ctrl+Esc", XK_Escape, ControlMask},
        {"Ctrl+Shift+Esc", XK_Escape, ControlMask | ShiftMask},
        {"Super", XK_Super_L, 0},
        {"Ctrl+Alt+Delete", XK_Delete, ControlMask | Mod1Mask},
        {"Alt+Tab with CapsLock", XK_Tab, Mod1Mask | LockMask},
    };
    // The logon screen locks everything once it is shown; the grabs go out one by one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::none_of(std::begin(chords), std::end(chords),
                            [&](const auto &chord) { return keyGrabbable(desktop.display, chord.key, chord.modifiers); });
    }, 10000));
    for (const auto &chord : chords)
        EXPECT_FALSE(keyGrabbable(desktop.display, chord.key, chord.modifiers)) << chord.what << " is not held";
    EXPECT_TRUE(keyGrabbable(desktop.display, XK_Tab, 0)); // Tab alone is the customer's

    kiosk.terminate();
    ASSERT_TRUE(kiosk.waitForFinished(10000));
    for (const auto &chord : chords)
        EXPECT_TRUE(keyGrabbable(desktop.display, chord.key, chord.modifiers)) << chord.what << " is still held";
}

TEST_F(KeyboardLockProcess, TheAdministratorsHotKeyOpensTheTerminateDialog)
{
    ASSERT_TRUE(waitForKeyboardLock(desktop.display));
    EXPECT_FALSE(desktop.shows(QStringLiteral("TfrmTerminate")));
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+F8")}); // the default hot key
    EXPECT_TRUE(desktop.control(QStringLiteral("edPassword"))) << "the terminate dialog did not open";
}
