#include "RegistryContract.h"

#include <algorithm>

using namespace quaylo::platform;

TEST_P(RegistryContract, TypedValuesRoundTrip)
{
    auto key = open("Mervane", RegistryAccess::Write);
    ASSERT_TRUE(key);
    const RegistryValue text = RegistryValue::ofString("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5");
    const RegistryValue empty = RegistryValue::ofString("");
    const RegistryValue dword = RegistryValue::ofDWord(0xFFFFFFFFU);
    const RegistryValue binary = RegistryValue::ofBinary({0x00, 0xFF, 0x00, 0x7F});
    ASSERT_EQ(key->writeValue("Text", text), RegistryStatus::Ok);
    ASSERT_EQ(key->writeValue("Empty", empty), RegistryStatus::Ok);
    ASSERT_EQ(key->writeValue("Number", dword), RegistryStatus::Ok);
    ASSERT_EQ(key->writeValue("Bytes", binary), RegistryStatus::Ok);

    auto reader = open("Mervane", RegistryAccess::Read);
    ASSERT_TRUE(reader);
    const std::pair<const char *, RegistryValue> expected[] = {
        {"Text", text}, {"EMPTY", empty}, {"number", dword}, {"Bytes", binary}};
    for (const auto &[name, value] : expected) {
        RegistryValue read;
        EXPECT_EQ(reader->readValue(name, read), RegistryStatus::Ok) << name;
        EXPECT_EQ(read, value) << name;
    }
    // A value may change its type.
    ASSERT_EQ(key->writeValue("Number", RegistryValue::ofString("49271")), RegistryStatus::Ok);
    RegistryValue changed;
    ASSERT_EQ(reader->readValue("Number", changed), RegistryStatus::Ok);
    EXPECT_EQ(changed.type, RegistryValueType::String);
}

TEST_P(RegistryContract, MissingKeysAndValuesAreReportedAsSuch)
{
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(registry->openKey(GetParam().root, path("Nowhere"), RegistryAccess::Read, false, key),
              RegistryStatus::NotFound);
    EXPECT_FALSE(key);
    auto created = open("Here", RegistryAccess::Write);
    ASSERT_TRUE(created);
    RegistryValue value;
    EXPECT_EQ(created->readValue("Absent", value), RegistryStatus::NotFound);
    EXPECT_EQ(created->deleteValue("Absent"), RegistryStatus::NotFound);
    EXPECT_EQ(registry->deleteKey(GetParam().root, path("Nowhere"), false), RegistryStatus::NotFound);
}

TEST_P(RegistryContract, AKeyOpenedForReadingRefusesChanges)
{
    open("Guarded", RegistryAccess::Write);
    auto reader = open("Guarded", RegistryAccess::Read);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->writeValue("X", RegistryValue::ofDWord(1)), RegistryStatus::AccessDenied);
    EXPECT_EQ(reader->deleteValue("X"), RegistryStatus::AccessDenied);
}

TEST_P(RegistryContract, ValuesListInTheOrderFirstStored)
{
    auto key = open("Ordered", RegistryAccess::Write);
    ASSERT_TRUE(key);
    for (const char *name : {"Zulu", "Alpha", "Mike"})
        ASSERT_EQ(key->writeValue(name, RegistryValue::ofDWord(1)), RegistryStatus::Ok);
    ASSERT_EQ(key->writeValue("Alpha", RegistryValue::ofDWord(2)), RegistryStatus::Ok); // keeps its place
    const auto listed = [&key] {
        std::vector<std::string> names;
        EXPECT_EQ(key->valueNames(names), RegistryStatus::Ok);
        if (!GetParam().listsInStoredOrder)
            std::sort(names.begin(), names.end());
        return names;
    };
    const bool ordered = GetParam().listsInStoredOrder;
    EXPECT_EQ(listed(), ordered ? (std::vector<std::string>{"Zulu", "Alpha", "Mike"})
                                : (std::vector<std::string>{"Alpha", "Mike", "Zulu"}));
    ASSERT_EQ(key->deleteValue("Zulu"), RegistryStatus::Ok);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Mike"}));
}

TEST_P(RegistryContract, DeletingAKeyTakesEverythingBelowIt)
{
    auto leaf = open("Tree\\Branch\\Leaf", RegistryAccess::Write);
    ASSERT_TRUE(leaf);
    ASSERT_EQ(leaf->writeValue("V", RegistryValue::ofDWord(7)), RegistryStatus::Ok);
    auto tree = open("Tree", RegistryAccess::Read);
    std::vector<std::string> children;
    ASSERT_EQ(tree->subKeyNames(children), RegistryStatus::Ok);
    EXPECT_EQ(children, (std::vector<std::string>{"Branch"}));

    ASSERT_EQ(registry->deleteKey(GetParam().root, path("tree\\BRANCH"), false), RegistryStatus::Ok);
    std::unique_ptr<RegistryKey> gone;
    EXPECT_EQ(registry->openKey(GetParam().root, path("Tree\\Branch\\Leaf"), RegistryAccess::Read, false, gone),
              RegistryStatus::NotFound);
    ASSERT_EQ(tree->subKeyNames(children), RegistryStatus::Ok);
    EXPECT_TRUE(children.empty());
}

TEST_P(RegistryContract, TheSixtyFourBitViewIsAcceptedForEveryOperation)
{
    auto key = open("Wide", RegistryAccess::Write, true);
    ASSERT_TRUE(key);
    ASSERT_EQ(key->writeValue("HotKey", RegistryValue::ofDWord(49271)), RegistryStatus::Ok);
    auto reader = open("Wide", RegistryAccess::Read, true);
    ASSERT_TRUE(reader);
    RegistryValue value;
    ASSERT_EQ(reader->readValue("HotKey", value), RegistryStatus::Ok);
    EXPECT_EQ(value.dword, 49271U);
    EXPECT_EQ(registry->deleteKey(GetParam().root, path("Wide"), true), RegistryStatus::Ok);
}

INSTANTIATE_TEST_SUITE_P(Stores, RegistryContract, testing::ValuesIn(registryStores()),
                         [](const testing::TestParamInfo<RegistryStore> &store) { return store.param.name; });
