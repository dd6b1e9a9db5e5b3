#pragma once

#include "platform/Registry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quaylo {

// The values of the terminal's per-PC key, HKEY_LOCAL_MACHINE\SOFTWARE\Mervane. Each read opens
// the key read-only; a missing key or value, a value of another type or any error of the store
// reads as nothing. Writes create the key when needed.
class LocalSettingsStore
{
public:
    static constexpr platform::RegistryRoot Root = platform::RegistryRoot::LocalMachine;
    static constexpr char KeyPath[] = "SOFTWARE\\Mervane";

    explicit LocalSettingsStore(std::shared_ptr<platform::Registry> registry) : m_registry(std::move(registry)) {}

    std::optional<std::uint32_t> readDWord(const char *name) const;
    std::optional<QString> readText(const char *name) const;
    bool writeDWord(const char *name, std::uint32_t value) const;
    bool writeText(const char *name, const QString &value) const;
    bool remove(const char *name) const;

private:
    std::optional<platform::RegistryValue> read(const char *name) const;
    bool write(const char *name, const platform::RegistryValue &value) const;

    std::shared_ptr<platform::Registry> m_registry;
};

} // namespace quaylo
