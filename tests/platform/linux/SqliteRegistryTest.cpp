// What only the SQLite store must show: several processes at once, a writer killed mid-way,
// a reader that may not write, and the location taken from the environment.

#include "platform/linux/SqliteRegistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quaylo::platform;

namespace {

const std::string kKey = "SOFTWARE\\Mervane";

class SqliteRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quaylo-sqlite-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        chmod(folder.c_str(), 0755); // other users may look inside
        file = folder + "/registry.db";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<RegistryKey> openKey(Registry &registry, RegistryAccess access)
    {
        std::unique_ptr<RegistryKey> key;
        registry.openKey(RegistryRoot::LocalMachine, kKey, access, false, key);
        return key;
    }

    // Runs work in a child process; returns its exit status.
    template <typename Work>
    pid_t spawn(Work work)
    {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(work());
        return pid;
    }

    static int exitCodeOf(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string folder;
    std::string file;
};

} // namespace

TEST_F(SqliteRegistryTest, WritersAndReadersInSeveralProcessesAtOnce)
{
    constexpr int kWriters = 3;
    constexpr int kValuesEach = 100;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        children.push_back(spawn([&, writer] {
            auto registry = openSqliteRegistry(file);
            for (int i = 0; i < kValuesEach; ++i) {
                auto key = openKey(*registry, RegistryAccess::Write);
                const std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
                if (!key || key->writeValue(name, RegistryValue::ofDWord(static_cast<std::uint32_t>(i))) != RegistryStatus::Ok)
                    return 1;
            }
            return 0;
        }));
    }
    children.push_back(spawn([&] {
        auto registry = openSqliteRegistry(file);
        for (int i = 0; i < 300; ++i) {
            if (auto key = openKey(*registry, RegistryAccess::Read)) {
                std::vector<std::string> names;
                if (key->valueNames(names) != RegistryStatus::Ok)
                    return 2;
            }
        }
        return 0;
    }));
    for (const pid_t child : children)
        EXPECT_EQ(exitCodeOf(child), 0);

    auto registry = openSqliteRegistry(file);
    auto key = openKey(*registry, RegistryAccess::Read);
    ASSERT_TRUE(key);
    std::vector<std::string> names;
    ASSERT_EQ(key->valueNames(names), RegistryStatus::Ok);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters * kValuesEach));
}

TEST_F(SqliteRegistryTest, AWriterKilledMidWayLeavesAUsableStore)
{
    {
        auto registry = openSqliteRegistry(file);
        auto key = openKey(*registry, RegistryAccess::Write);
        ASSERT_EQ(key->writeValue("Kept", RegistryValue::ofString("yes")), RegistryStatus::Ok);
    }
    int writing[2];
    ASSERT_EQ(pipe(writing), 0);
    const pid_t writer = spawn([&] {
        auto registry = openSqliteRegistry(file);
        auto key = openKey(*registry, RegistryAccess::Write);
        for (std::uint32_t i = 0;; ++i) {
            key->writeValue("Counter", RegistryValue::ofDWord(i));
            if (i == 0)
                (void)!write(writing[1], "w", 1); // under way: kill it whenever
        }
        return 0;
    });
    char flag = 0;
    ASSERT_EQ(read(writing[0], &flag, 1), 1);
    kill(writer, SIGKILL);
    close(writing[0]);
    close(writing[1]);
    EXPECT_EQ(exitCodeOf(writer), 128 + SIGKILL);

    auto registry = openSqliteRegistry(file);
    auto key = openKey(*registry, RegistryAccess::Write);
    ASSERT_TRUE(key);
    RegistryValue value;
    ASSERT_EQ(key->readValue("Kept", value), RegistryStatus::Ok);
    EXPECT_EQ(value.text, "yes");
    EXPECT_EQ(key->readValue("Counter", value), RegistryStatus::Ok);
    EXPECT_EQ(key->writeValue("After", RegistryValue::ofDWord(1)), RegistryStatus::Ok);
}

TEST_F(SqliteRegistryTest, AReaderThatMayNotWriteStillReads)
{
    {
        auto registry = openSqliteRegistry(file);
        auto key = openKey(*registry, RegistryAccess::Write);
        ASSERT_EQ(key->writeValue("Server", RegistryValue::ofString("mgmt")), RegistryStatus::Ok);
    }
    chmod(file.c_str(), 0644);
    const pid_t reader = spawn([&] {
        if (geteuid() == 0 && setuid(65534) != 0) // the unprivileged "nobody"
            return 3;
        if (geteuid() != 0)
            chmod(file.c_str(), 0444);
        auto registry = openSqliteRegistry(file);
        auto key = openKey(*registry, RegistryAccess::Read);
        RegistryValue value;
        if (!key || key->readValue("Server", value) != RegistryStatus::Ok || value.text != "mgmt")
            return 1;
        std::unique_ptr<RegistryKey> writable;
        if (registry->openKey(RegistryRoot::LocalMachine, kKey, RegistryAccess::Write, false, writable)
            != RegistryStatus::AccessDenied)
            return 2;
        return 0;
    });
    EXPECT_EQ(exitCodeOf(reader), 0);
}

TEST_F(SqliteRegistryTest, AMissingStoreReadsAsEmptyAndIsCreatedByTheFirstWrite)
{
    const std::string nested = folder + "/deeper/still/registry.db";
    auto registry = openSqliteRegistry(nested);
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(registry->openKey(RegistryRoot::LocalMachine, kKey, RegistryAccess::Read, false, key),
              RegistryStatus::NotFound);
    EXPECT_FALSE(std::filesystem::exists(nested)); // reading creates nothing
    ASSERT_EQ(registry->openKey(RegistryRoot::LocalMachine, kKey, RegistryAccess::Write, false, key), RegistryStatus::Ok);
    EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(SqliteRegistryTest, TheSystemStoreIsTheFileNamedByTheEnvironment)
{
    setenv("QUAYLO_REGISTRY", file.c_str(), 1);
    {
        auto registry = openSystemRegistry();
        auto key = openKey(*registry, RegistryAccess::Write);
        ASSERT_TRUE(key);
        ASSERT_EQ(key->writeValue("FindServer", RegistryValue::ofDWord(0)), RegistryStatus::Ok);
    }
    unsetenv("QUAYLO_REGISTRY");
    auto direct = openSqliteRegistry(file);
    auto key = openKey(*direct, RegistryAccess::Read);
    RegistryValue value;
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readValue("FindServer", value), RegistryStatus::Ok);
}
