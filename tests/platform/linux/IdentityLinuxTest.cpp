#include "platform/SystemIdentity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace quaylo::platform;

TEST(SystemIdentityLinux, TheSidIsDerivedFromTheUid)
{
    EXPECT_EQ(userSid(), "S-1-22-1-" + std::to_string(geteuid()));
    if (geteuid() == 0) {
        EXPECT_TRUE(isAdministrator());
    }
}

TEST(SystemIdentityLinux, AKilledHolderLeavesNoStuckLock)
{
    const std::string name = "quaylo-test-killed-" + std::to_string(getpid());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        auto lock = acquireInstanceLock(name);
        const char flag = lock ? 1 : 0;
        (void)!write(ready[1], &flag, 1);
        pause();
        _exit(0);
    }
    char flag = 0;
    ASSERT_EQ(read(ready[0], &flag, 1), 1);
    ASSERT_EQ(flag, 1);
    EXPECT_FALSE(acquireInstanceLock(name));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(acquireInstanceLock(name));
    close(ready[0]);
    close(ready[1]);
}
