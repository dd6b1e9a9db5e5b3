#pragma once

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One store the shared registry cases run against: how to open it, and where the cases may
// write (a key of their own that is deleted afterwards).
struct RegistryStore
{
    std::string name;
    std::function<std::unique_ptr<quaylo::platform::Registry>()> open;
    quaylo::platform::RegistryRoot root;
    std::string base;
    // The Windows registry lists in an order of its own choosing (Wine sorts by name).
    bool listsInStoredOrder = true;
};

inline void PrintTo(const RegistryStore &store, std::ostream *os)
{
    *os << store.name;
}

// Each platform's test program lists its stores.
std::vector<RegistryStore> registryStores();

class RegistryContract : public testing::TestWithParam<RegistryStore>
{
protected:
    void SetUp() override
    {
        registry = GetParam().open();
        ASSERT_TRUE(registry);
        registry->deleteKey(GetParam().root, GetParam().base, false);
    }
    void TearDown() override
    {
        if (registry)
            registry->deleteKey(GetParam().root, GetParam().base, false);
    }

    std::string path(const std::string &below) const { return GetParam().base + "\\" + below; }

    std::unique_ptr<quaylo::platform::RegistryKey> open(const std::string &below, quaylo::platform::RegistryAccess access,
                                                        bool view64 = false)
    {
        std::unique_ptr<quaylo::platform::RegistryKey> key;
        EXPECT_EQ(registry->openKey(GetParam().root, path(below), access, view64, key), quaylo::platform::RegistryStatus::Ok);
        return key;
    }

    std::unique_ptr<quaylo::platform::Registry> registry;
};
