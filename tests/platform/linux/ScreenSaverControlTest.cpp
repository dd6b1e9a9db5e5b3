// The system screen saver, display power saving and the pointer on the test run's X server
// (QUAYLO_TEST_DISPLAY).
#include "platform/ScreenSaverControl.h"

#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class X11ScreenSaver : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!(display = x.connect()))
            GTEST_SKIP() << TestDisplay::Missing;
        std::string error;
        control = quaylo::platform::openScreenSaverControl(TestDisplay::name(), error);
        ASSERT_TRUE(control) << error;
        XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    }
    void TearDown() override
    {
        control.reset();
        if (display) {
            XSetScreenSaver(display, timeout, interval, blanking, exposures);
            XForceScreenSaver(display, ScreenSaverReset);
            XSync(display, False);
        }
    }

    // Whether the server's own screen saver is on after the display has been idle past a
    // one-second timeout.
    bool saverStartsWhenIdle()
    {
        XForceScreenSaver(display, ScreenSaverReset);
        XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        XScreenSaverInfo *info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        XForceScreenSaver(display, ScreenSaverReset);
        XSync(display, False);
        return on;
    }

    TestDisplay x; // first, so that its connections close last
    Display *display = nullptr;
    std::unique_ptr<quaylo::platform::ScreenSaverControl> control;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
};

TEST_F(X11ScreenSaver, TheSystemSaverStaysOffUntilAllowed)
{
    control->setSystemScreenSaverAllowed(false);
    EXPECT_FALSE(saverStartsWhenIdle());
    control->setSystemScreenSaverAllowed(true);
    EXPECT_TRUE(saverStartsWhenIdle());
}

TEST_F(X11ScreenSaver, DisplayPowerSavingIsSwitchedOffAndBackOn)
{
    int event = 0, error = 0;
    if (!DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display))
        GTEST_SKIP() << "this X server has no display power saving";
    DPMSEnable(display);
    XSync(display, False);
    CARD16 level = 0;
    BOOL enabled = False;
    control->setSystemScreenSaverAllowed(false);
    XSync(display, False);
    DPMSInfo(display, &level, &enabled);
    EXPECT_FALSE(enabled);
    control->setSystemScreenSaverAllowed(true);
    XSync(display, False);
    DPMSInfo(display, &level, &enabled);
    EXPECT_TRUE(enabled);
}

} // namespace
