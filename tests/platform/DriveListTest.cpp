#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <map>

TEST(DriveList, TakesTheDrivesOfOneTypeAndNeverTheFloppies)
{
    const std::map<char, unsigned> types{{'A', 2}, {'B', 2}, {'C', 3}, {'D', 5}, {'E', 2}, {'F', 5}, {'G', 2}};
    const auto typeOf = [&](char letter) { return types.count(letter) ? types.at(letter) : 0u; };
    const std::uint32_t mask = 0b1011111; // A..E and G; F is not in the mask
    EXPECT_EQ(quaylo::platform::drivesOfType(mask, typeOf, 2, true), (std::vector<std::string>{"E:", "G:"}));
    EXPECT_EQ(quaylo::platform::drivesOfType(mask, typeOf, 5, false), std::vector<std::string>{"D"});
    EXPECT_TRUE(quaylo::platform::drivesOfType(0, typeOf, 2, true).empty());
}
