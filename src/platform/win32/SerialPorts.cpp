#include "platform/SerialPorts.h"

#include "platform/Registry.h"

namespace quaylo::platform {

std::vector<std::string> serialPorts(const std::string &)
{
    std::vector<std::string> ports;
    const std::unique_ptr<Registry> registry = openSystemRegistry();
    std::unique_ptr<RegistryKey> key;
    std::vector<std::string> names;
    if (registry->openKey(RegistryRoot::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM", RegistryAccess::Read, false, key) != RegistryStatus::Ok
        || key->valueNames(names) != RegistryStatus::Ok)
        return ports;
    for (const std::string &name : names) {
        RegistryValue value;
        if (key->readValue(name, value) == RegistryStatus::Ok && !value.text.empty())
            ports.push_back(value.text);
    }
    return ports;
}

} // namespace quaylo::platform
