// The policy engine against each store of the platform (the real registry under Wine), with a
// small catalogue holding the kinds of value the real one has.
#include "RegistryContract.h"

#include "policies/PolicyEngine.h"

#include <map>
#include <optional>

namespace {

using namespace quaylo;
using platform::RegistryValue;

const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
const std::string kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const std::string kCmd = "Software\\Policies\\Microsoft\\Windows\\System";
const std::string kAdvanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
const std::string kAutoComplete = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete";

policies::PolicyCatalogue testCatalogue()
{
    return {
        {"9", {{kExplorer, {{"NoNetworkConnections"}}}, {kAdvanced, {{"Start_ShowPrinters", false, "0", "", true}}}}},
        {"12", {{kExplorer, {{"NoRun"}}}}},
        {"23", {{kExplorer, {{"NoDriveTypeAutoRun", false, "36"}}}}},
        {"31", {{kSystem, {{"DisableTaskMgr"}}}}},
        {"34", {{kCmd, {{"DisableCMD", false, " 2 "}}}}},
        {"44", {{kAutoComplete, {{"Use AutoComplete", true, "no", "yes", true}}}}},
    };
}

// Counts what reaches the store, whatever the engine believes it did.
class CountingRegistry : public platform::Registry
{
public:
    explicit CountingRegistry(platform::Registry &inner) : m_inner(inner) {}
    platform::RegistryStatus openKey(platform::RegistryRoot root, const std::string &path, platform::RegistryAccess access, bool view64,
                                     std::unique_ptr<platform::RegistryKey> &key) override
    {
        std::unique_ptr<platform::RegistryKey> inner;
        const auto status = m_inner.openKey(root, path, access, view64, inner);
        if (status == platform::RegistryStatus::Ok)
            key = std::make_unique<Key>(std::move(inner), changes);
        return status;
    }
    platform::RegistryStatus deleteKey(platform::RegistryRoot root, const std::string &path, bool view64) override
    {
        return m_inner.deleteKey(root, path, view64);
    }
    int changes = 0;

private:
    class Key : public platform::RegistryKey
    {
    public:
        Key(std::unique_ptr<platform::RegistryKey> inner, int &changes) : m_inner(std::move(inner)), m_changes(changes) {}
        platform::RegistryStatus readValue(const std::string &name, RegistryValue &value) const override { return m_inner->readValue(name, value); }
        platform::RegistryStatus writeValue(const std::string &name, const RegistryValue &value) override
        {
            ++m_changes;
            return m_inner->writeValue(name, value);
        }
        platform::RegistryStatus deleteValue(const std::string &name) override
        {
            ++m_changes;
            return m_inner->deleteValue(name);
        }
        platform::RegistryStatus valueNames(std::vector<std::string> &names) const override { return m_inner->valueNames(names); }
        platform::RegistryStatus subKeyNames(std::vector<std::string> &names) const override { return m_inner->subKeyNames(names); }

    private:
        std::unique_ptr<platform::RegistryKey> m_inner;
        int &m_changes;
    };
    platform::Registry &m_inner;
};

using Expected = std::map<std::pair<std::string, std::string>, std::optional<RegistryValue>>;

struct Case
{
    const char *what;
    policies::PolicyRequest request;
    Expected expected;
};

RegistryValue dword(std::uint32_t value)
{
    return RegistryValue::ofDWord(value);
}

std::vector<Case> cases()
{
    const std::optional<RegistryValue> absent;
    return {
        {"12,31 for a restricted account",
         {"", "12,31", 4, 0, true, 0},
         {{{kExplorer, "NoRun"}, dword(1)}, {{kSystem, "DisableTaskMgr"}, dword(1)}, {{kExplorer, "NoNetworkConnections"}, absent},
          {{kExplorer, "NoDriveTypeAutoRun"}, absent}, {{kCmd, "DisableCMD"}, absent}, {{kAdvanced, "Start_ShowPrinters"}, dword(0)},
          {{kAutoComplete, "Use AutoComplete"}, RegistryValue::ofString("yes")}, {{kExplorer, "NoDrives"}, dword(4)},
          {{kExplorer, "NoViewOnDrive"}, dword(0)}}},
        {"12,31 for an administrator, by account type",
         {"", "12,31", 4, 0, false, 0},
         {{{kExplorer, "NoRun"}, absent}, {{kSystem, "DisableTaskMgr"}, absent}, {{kAdvanced, "Start_ShowPrinters"}, dword(0)},
          {{kExplorer, "NoDrives"}, absent}, {{kExplorer, "NoViewOnDrive"}, absent}}},
        {"a blank before the id selects nothing", {"", " 12", 0, 0, true, 0}, {{{kExplorer, "NoRun"}, absent}}},
        {"values of their own, whatever the account type",
         {"", "9,23,34,44", 0, 8, false, 1},
         {{{kExplorer, "NoNetworkConnections"}, dword(1)}, {{kAdvanced, "Start_ShowPrinters"}, dword(0)},
          {{kExplorer, "NoDriveTypeAutoRun"}, dword(36)}, {{kCmd, "DisableCMD"}, dword(2)},
          {{kAutoComplete, "Use AutoComplete"}, RegistryValue::ofString("no")}, {{kExplorer, "NoRun"}, absent},
          {{kExplorer, "NoViewOnDrive"}, dword(8)}}},
    };
}

class PolicyEngine : public testing::TestWithParam<RegistryStore>
{
protected:
    void SetUp() override
    {
        registry = GetParam().open();
        ASSERT_TRUE(registry);
        registry->deleteKey(platform::RegistryRoot::Users, sid, false);
    }
    void TearDown() override { registry->deleteKey(platform::RegistryRoot::Users, sid, false); }

    std::optional<RegistryValue> stored(const std::string &key, const std::string &name)
    {
        std::unique_ptr<platform::RegistryKey> open;
        RegistryValue value;
        if (registry->openKey(platform::RegistryRoot::Users, sid + "\\" + key, platform::RegistryAccess::Read, false, open)
                != platform::RegistryStatus::Ok
            || open->readValue(name, value) != platform::RegistryStatus::Ok)
            return std::nullopt;
        return value;
    }

    bool keyExists(const std::string &key)
    {
        std::unique_ptr<platform::RegistryKey> open;
        return registry->openKey(platform::RegistryRoot::Users, sid + "\\" + key, platform::RegistryAccess::Read, false, open)
               == platform::RegistryStatus::Ok;
    }

    policies::PolicyOutcome apply(policies::PolicyRequest request, platform::Registry &store)
    {
        request.userSid = sid;
        return policies::applyPolicies(testCatalogue(), request, store, false);
    }

    std::unique_ptr<platform::Registry> registry;
    const std::string sid = "S-1-5-21-4000-4000-4000-1001";
};

} // namespace

TEST_P(PolicyEngine, AppliesTheWantedChecksUndoesTheOthersAndWritesNothingTheSecondTime)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        // Everything in force first, so that undoing has something to undo.
        const auto all = apply({"", "9,12,23,31,34,44", 1, 1, true, 0}, *registry);
        ASSERT_TRUE(all.failures.empty()) << all.failures.front();

        CountingRegistry counting(*registry);
        const auto outcome = apply(c.request, counting);
        EXPECT_TRUE(outcome.failures.empty());
        for (const auto &[place, value] : c.expected) {
            SCOPED_TRACE(place.first + "\\" + place.second);
            EXPECT_EQ(stored(place.first, place.second), value);
        }
        EXPECT_EQ(counting.changes, outcome.writes + outcome.deletions);

        CountingRegistry again(*registry);
        const auto second = apply(c.request, again);
        EXPECT_EQ(again.changes, 0) << "the second run changed the store";
        EXPECT_EQ(second.writes + second.deletions, 0);
    }
}

TEST_P(PolicyEngine, UndoingAnEmptyHiveCreatesOnlyTheKeptValues)
{
    const auto outcome = apply({"", "", 0, 0, false, 0}, *registry);
    EXPECT_TRUE(outcome.appliedIds.empty());
    EXPECT_EQ(outcome.deletions, 0);
    EXPECT_FALSE(keyExists(kCmd)) << "a key was made to delete from it";
    EXPECT_FALSE(keyExists(kSystem));
    EXPECT_EQ(stored(kAdvanced, "Start_ShowPrinters"), RegistryValue::ofDWord(0));
    EXPECT_EQ(stored(kAutoComplete, "Use AutoComplete"), RegistryValue::ofString("yes"));
}

TEST_P(PolicyEngine, AValueThatFailsIsReportedAndTheRunGoesOn)
{
    // A store that refuses to change the key of check 31, the first in the run's way.
    class Refusing : public CountingRegistry
    {
    public:
        using CountingRegistry::CountingRegistry;
        platform::RegistryStatus openKey(platform::RegistryRoot root, const std::string &path, platform::RegistryAccess access,
                                         bool view64, std::unique_ptr<platform::RegistryKey> &key) override
        {
            if (access == platform::RegistryAccess::Write && path.find(kSystem) != std::string::npos)
                return platform::RegistryStatus::AccessDenied;
            return CountingRegistry::openKey(root, path, access, view64, key);
        }
    };
    Refusing refusing(*registry);
    const auto outcome = apply({"", "31,34", 0, 0, true, 0}, refusing);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_NE(outcome.failures.front().find("DisableTaskMgr"), std::string::npos) << outcome.failures.front();
    EXPECT_EQ(stored(kCmd, "DisableCMD"), RegistryValue::ofDWord(2)) << "the checks after the failure were left undone";
    EXPECT_EQ(stored(kExplorer, "NoDrives"), RegistryValue::ofDWord(0));
}

TEST(PolicyIds, AreCutAtCommasAndKeptAsTheyAre)
{
    EXPECT_EQ(policies::splitIds("12,31"), (std::vector<std::string>{"12", "31"}));
    EXPECT_EQ(policies::splitIds(" 12,,31 "), (std::vector<std::string>{" 12", "", "31 "}));
    EXPECT_EQ(policies::splitIds(""), std::vector<std::string>{""});
}

INSTANTIATE_TEST_SUITE_P(Stores, PolicyEngine, testing::ValuesIn(registryStores()),
                         [](const testing::TestParamInfo<RegistryStore> &store) { return store.param.name; });
