#include "profile/PolicyCatalogueDocument.h"
#include "profile/TvnSystemWinSecurityManager.h"

#include "platform/MemoryRegistry.h"
#include "platform/SystemIdentity.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace quaylo;

const policies::PolicyValue *findValue(const policies::PolicyCatalogue &catalogue, const std::string &check, const std::string &name)
{
    for (const auto &entry : catalogue) {
        for (const auto &key : entry.keys) {
            for (const auto &value : key.values) {
                if (entry.id == check && value.name == name)
                    return &value;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(PolicyCatalogue, TheBuiltInOneHoldsFiftyChecksWithTheirValuesAsTheTableSays)
{
    const QStringList lines = builtInPolicyCatalogueLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), u"<?xml version=\"1.0\" encoding=\"Windows-1252\"?>");
    const policies::PolicyCatalogue catalogue = readPolicyCatalogue(lines.join(u'\n'));
    ASSERT_EQ(catalogue.size(), 50u);
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(catalogue[i].id, std::to_string(i + 1));

    struct Expected
    {
        const char *check, *name;
        bool isString;
        const char *disabled, *enabled;
        bool noDelete;
    };
    const Expected table[] = {
        {"12", "NoRun", false, "", "", false},
        {"23", "NoDriveTypeAutoRun", false, "36", "", false},
        {"34", "DisableCMD", false, "2", "", false},
        {"9", "Start_ShowPrinters", false, "0", "", true},
        {"17", "HideFastUserSwitching", false, "", "", false},
        {"43", "AlwaysInstallElevated", false, "0", "", false}, // never 1: that would let installers run elevated
        {"44", "Use AutoComplete", true, "no", "yes", true},
        {"29", "Connwiz Admin Lock", false, "", "", false},
        {"35", "Task Creation", false, "1", "", false},
        {"50", "NoPopUpsOnBoot", false, "", "", false},
    };
    for (const Expected &e : table) {
        SCOPED_TRACE(std::string(e.check) + " " + e.name);
        const policies::PolicyValue *value = findValue(catalogue, e.check, e.name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->isString, e.isString);
        EXPECT_EQ(value->disabled, e.disabled);
        EXPECT_EQ(value->enabled, e.enabled);
        EXPECT_EQ(value->noDelete, e.noDelete);
    }
}

TEST(PolicyCatalogue, AnythingButACatalogueIsRefused)
{
    TvnSystemWinSecurityManager manager(nullptr, std::make_shared<platform::MemoryRegistry>());
    for (const char *text : {"<swconfig", "<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\"/>", "<swconfig/>"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(manager.setXML({QString::fromLatin1(text)}), PolicyCatalogueError);
    }
    EXPECT_EQ(manager.XML(), builtInPolicyCatalogueLines()) << "a refused document replaced the catalogue";
}

class PolicyManager : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!platform::isAdministrator())
            GTEST_SKIP() << "writing another user's policies needs administrator rights";
    }
    std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
};

TEST_F(PolicyManager, TheServicesRequestIsAppliedOverTheWholeCatalogueAndASecondRunWritesNothing)
{
    TvnSystemWinSecurityManager manager(nullptr, registry);
    std::vector<policies::PolicyOutcome> outcomes;
    manager.OnApplied = [&](const policies::PolicyOutcome &outcome) { outcomes.push_back(outcome); };
    SecurityPolicyRequest request;
    request.account = QStringLiteral("kiosk");
    request.accountId = QStringLiteral(" S-1-5-21-7-7-7-1001 ");
    request.SecurityIds = QStringLiteral("12,31");
    request.RestrictedAccount = true;
    manager.ApplyFor(request);
    manager.ApplyFor(request);
    request.RestrictedAccount = false;
    manager.ApplyFor(request);
    ASSERT_EQ(outcomes.size(), 3u);
    // The two checks, the eight values that are kept when undone, and the two drive masks.
    EXPECT_EQ(outcomes[0].appliedIds, (std::vector<std::string>{"12", "31"}));
    EXPECT_EQ(outcomes[0].writes, 2 + 8 + 2);
    EXPECT_EQ(outcomes[0].deletions, 0);
    EXPECT_EQ(outcomes[1].writes + outcomes[1].deletions, 0);
    EXPECT_TRUE(outcomes[2].appliedIds.empty());
    EXPECT_EQ(outcomes[2].writes, 0);
    EXPECT_EQ(outcomes[2].deletions, 2 + 2);
    EXPECT_EQ(manager.UserSID, u"S-1-5-21-7-7-7-1001");
}

TEST_F(PolicyManager, WithoutAUserOrInA64BitProcessNothingIsApplied)
{
    TvnSystemWinSecurityManager kioskCopy(nullptr, registry);
    TvnSystemWinSecurityManagerForWin64 wideView(nullptr, registry);
    int applied = 0;
    kioskCopy.OnApplied = wideView.OnApplied = [&](const policies::PolicyOutcome &) { ++applied; };
    kioskCopy.SecurityIds = QStringLiteral("12");
    kioskCopy.RestrictedAccount = true;
    kioskCopy.Apply();
    wideView.UserSID = QStringLiteral("S-1-5-21-7-7-7-1001");
    wideView.Apply();
    EXPECT_EQ(applied, platform::is32BitProcessOn64BitSystem() ? 1 : 0);
}
