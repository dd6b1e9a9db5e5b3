#include "platform/ScreenSaverControl.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(Win32ScreenSaver, OnlyTheScreenSaverCommandIsRecognised)
{
    MSG message{};
    message.message = WM_SYSCOMMAND;
    message.wParam = SC_SCREENSAVE;
    EXPECT_TRUE(quaylo::platform::isScreenSaverCommand(&message));
    message.wParam = SC_SCREENSAVE | 0x3; // the low four bits are the system's own
    EXPECT_TRUE(quaylo::platform::isScreenSaverCommand(&message));
    message.wParam = SC_MONITORPOWER;
    EXPECT_FALSE(quaylo::platform::isScreenSaverCommand(&message));
    message.message = WM_COMMAND;
    message.wParam = SC_SCREENSAVE;
    EXPECT_FALSE(quaylo::platform::isScreenSaverCommand(&message));
    EXPECT_FALSE(quaylo::platform::isScreenSaverCommand(nullptr));
}

TEST(Win32ScreenSaver, ThePointerIsHiddenAndShownAgainOnce)
{
    std::string error;
    auto control = quaylo::platform::openScreenSaverControl("", error);
    ASSERT_TRUE(control);
    // The display counter of this thread, read by moving it and back.
    const auto counter = [] {
        const int value = ShowCursor(TRUE);
        ShowCursor(FALSE);
        return value - 1;
    };
    const int before = counter();
    control->setPointerVisible(false);
    EXPECT_EQ(counter(), before - 3);
    control->setPointerVisible(false); // already hidden: no further step
    EXPECT_EQ(counter(), before - 3);
    control->setPointerVisible(true);
    EXPECT_EQ(counter(), before);
}
