#include "../RegistryContract.h"

#include "platform/linux/SqliteRegistry.h"
#include "platform/MemoryRegistry.h"

#include <cstdlib>
#include <string>

namespace {

std::string temporaryStoreFile()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/quaylo-registry-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    static int counter = 0;
    return folder + "/store" + std::to_string(++counter) + ".db";
}

} // namespace

std::vector<RegistryStore> registryStores()
{
    using namespace quaylo;
    return {
        {"Sqlite", [] { return platform::openSqliteRegistry(temporaryStoreFile()); }, platform::RegistryRoot::LocalMachine,
         "SOFTWARE\\QuayloTests"},
        {"Memory", [] { return std::unique_ptr<platform::Registry>(std::make_unique<platform::MemoryRegistry>()); },
         platform::RegistryRoot::LocalMachine, "SOFTWARE\\QuayloTests"},
    };
}
