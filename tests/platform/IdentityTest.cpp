#include "platform/SystemIdentity.h"

#include <gtest/gtest.h>

using namespace quaylo::platform;

TEST(SystemIdentity, NamesTheMachineAndTheUser)
{
    EXPECT_FALSE(computerName().empty());
    EXPECT_FALSE(userName().empty());
    const std::string sid = userSid();
    EXPECT_EQ(sid.rfind("S-1-", 0), 0U) << sid;
    EXPECT_EQ(userSid(), sid); // stable
}

TEST(SystemIdentity, AnInstanceLockIsHeldByOneOwnerAtATime)
{
    const std::string name = "quaylo-test-lock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    std::string error;
    auto first = acquireInstanceLock(name, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(acquireInstanceLock(name, error));
    EXPECT_EQ(error, ""); // held elsewhere, not a fault
    EXPECT_TRUE(acquireInstanceLock(name + "-other", error));
    first.reset();
    EXPECT_TRUE(acquireInstanceLock(name, error));
}
