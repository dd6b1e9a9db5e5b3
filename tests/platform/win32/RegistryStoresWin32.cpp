#include "../RegistryContract.h"

#include <windows.h>

#include <string>

std::vector<RegistryStore> registryStores()
{
    using namespace quaylo;
    return {
        {"Win32", [] { return platform::openSystemRegistry(); }, platform::RegistryRoot::CurrentUser,
         "Software\\QuayloTests\\" + std::to_string(GetCurrentProcessId()), false},
    };
}
