// The Windows drives backend under Wine, as far as Wine goes: the window for device broadcasts,
// the drive lists, and the media lock's error path (Wine has no drive to lock).
#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(Win32Drives, ListsDrivesAndReportsADriveThatCannotBeLocked)
{
    std::string error;
    auto drives = quaylo::platform::openDrives(error);
    ASSERT_TRUE(drives) << error;
    for (const std::string &volume : drives->removableVolumes())
        EXPECT_EQ(GetDriveTypeA((volume + "\\").c_str()), static_cast<UINT>(DRIVE_REMOVABLE)) << volume;
    for (const std::string &drive : drives->cdDrives())
        EXPECT_EQ(GetDriveTypeA((drive + ":\\").c_str()), static_cast<UINT>(DRIVE_CDROM)) << drive;

    // A letter no drive has.
    std::string unused;
    const DWORD mask = GetLogicalDrives();
    for (int bit = 25; bit >= 2 && unused.empty(); --bit) {
        if (!(mask & (1u << bit)))
            unused = std::string(1, static_cast<char>('A' + bit));
    }
    ASSERT_FALSE(unused.empty());
    EXPECT_FALSE(drives->lockMediaRemoval(unused, true, error));
    EXPECT_NE(error.find(unused), std::string::npos) << error;
    EXPECT_TRUE(drives->lockMediaRemoval(unused, false, error)) << "unlocking what is not locked is no failure";
}
