#include "platform/Accounts.h"

#include <gtest/gtest.h>

TEST(AccountName, OnlyPlainNamesAreTaken)
{
    for (const char *good : {"kiosk", "Mervane", "_kiosk", "kiosk-1", "kiosk.pc", "k"})
        EXPECT_TRUE(quaylo::platform::isAccountName(good)) << good;
    for (const char *bad : {"", "-o", "1kiosk", "kiosk user", "kiosk;rm", "kiosk\n", "a234567890123456789012345678901234"})
        EXPECT_FALSE(quaylo::platform::isAccountName(bad)) << bad;
}
