// The processes of this account, read from /proc: a child started after this program is listed
// with its name, its parent and a later start; one of another account is not.
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

extern char **environ;

namespace {

using quaylo::platform::AccountProcess;

pid_t spawn(std::vector<const char *> arguments)
{
    arguments.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char **>(arguments.data()), environ) == 0 ? child : -1;
}

std::optional<AccountProcess> find(const std::vector<AccountProcess> &processes, pid_t pid)
{
    const auto found = std::find_if(processes.begin(), processes.end(), [pid](const AccountProcess &p) {
        return p.pid == static_cast<std::uint32_t>(pid);
    });
    return found == processes.end() ? std::nullopt : std::optional<AccountProcess>(*found);
}

void end(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

TEST(ProcessList, ListsThisAccountsProcessesWithParentAndStartOrderAndNoOneElses)
{
    const pid_t mine = spawn({"sleep", "30"});
    ASSERT_GT(mine, 0);
    const pid_t others = geteuid() == 0 ? spawn({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "sleep", "30"}) : -1;
    usleep(200000); // setpriv has become sleep, as nobody
    const std::vector<AccountProcess> processes = quaylo::platform::processesOfThisAccount();
    const auto self = find(processes, getpid());
    const auto child = find(processes, mine);
    ASSERT_TRUE(self && child);
    EXPECT_EQ(child->name, "sleep");
    EXPECT_EQ(child->parent, static_cast<std::uint32_t>(getpid()));
    EXPECT_GE(child->started, self->started);
    if (others > 0) {
        EXPECT_FALSE(find(processes, others)) << "a process of another account was listed";
        end(others);
    }
    end(mine);
}

// For the service, which acts for the customer's account: another account's processes are
// listed, named and ended for that account only.
TEST(ProcessList, AnotherAccountsProcessesAreToldAndEndedForThatAccountOnly)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another account and to read its program file";
    const pid_t customers = spawn({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "sleep", "30"});
    ASSERT_GT(customers, 0);
    usleep(200000); // setpriv has become sleep, as nobody
    const passwd *entry = getpwnam("nobody");
    ASSERT_TRUE(entry);
    const std::string nobody = std::to_string(entry->pw_uid);
    const auto listed = find(quaylo::platform::processesOfAccount(nobody), customers);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->name, "sleep");
    EXPECT_FALSE(find(quaylo::platform::processesOfAccount("1"), customers));
    EXPECT_TRUE(quaylo::platform::processesOfAccount("not-a-uid").empty());

    EXPECT_EQ(quaylo::platform::executableOfAccountProcess(static_cast<std::uint32_t>(customers), nobody),
              "/usr/bin/sleep");
    EXPECT_EQ(quaylo::platform::executableOfAccountProcess(static_cast<std::uint32_t>(customers), "1"), "");
    EXPECT_EQ(quaylo::platform::executableOfAccountProcess(static_cast<std::uint32_t>(getpid()), nobody), "")
        << "this process is root's";

    EXPECT_FALSE(quaylo::platform::endAccountProcess(static_cast<std::uint32_t>(getpid()), nobody)) << "root's process";
    EXPECT_FALSE(quaylo::platform::endAccountProcess(static_cast<std::uint32_t>(customers), "1"));
    EXPECT_EQ(kill(customers, 0), 0) << "ended for the wrong account";
    EXPECT_TRUE(quaylo::platform::endAccountProcess(static_cast<std::uint32_t>(customers), nobody));
    int status = 0;
    ASSERT_EQ(waitpid(customers, &status, 0), customers);
    EXPECT_TRUE(WIFSIGNALED(status));
}
