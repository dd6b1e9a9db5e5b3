#include "platform/SystemIdentity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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
        std::string error;
        auto lock = acquireInstanceLock(name, error);
        const char flag = lock ? 1 : 0;
        (void)!write(ready[1], &flag, 1);
        pause();
        _exit(0);
    }
    char flag = 0;
    ASSERT_EQ(read(ready[0], &flag, 1), 1);
    ASSERT_EQ(flag, 1);
    std::string error;
    EXPECT_FALSE(acquireInstanceLock(name, error));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(acquireInstanceLock(name, error));
    close(ready[0]);
    close(ready[1]);
}

TEST(SystemIdentityLinux, ALockThatCannotBeCreatedIsAnErrorNotAnotherHolder)
{
    const char *saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", "/nonexistent/quaylo-runtime", 1);
    std::string error;
    EXPECT_FALSE(acquireInstanceLock("quaylo-test-nowhere", error));
    EXPECT_NE(error.find("/nonexistent/quaylo-runtime"), std::string::npos) << error;
    if (saved)
        setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
