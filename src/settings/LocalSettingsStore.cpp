#include "settings/LocalSettingsStore.h"

namespace quaylo {

namespace {
// Every program of the terminal uses the same view, whatever its own bitness.
constexpr bool kView64 = true;
} // namespace

std::optional<platform::RegistryValue> LocalSettingsStore::read(const char *name) const
{
    std::unique_ptr<platform::RegistryKey> key;
    if (m_registry->openKey(Root, KeyPath, platform::RegistryAccess::Read, kView64, key) != platform::RegistryStatus::Ok)
        return std::nullopt;
    platform::RegistryValue value;
    if (key->readValue(name, value) != platform::RegistryStatus::Ok)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> LocalSettingsStore::readDWord(const char *name) const
{
    const auto value = read(name);
    if (!value || value->type != platform::RegistryValueType::DWord)
        return std::nullopt;
    return value->dword;
}

std::optional<QString> LocalSettingsStore::readText(const char *name) const
{
    const auto value = read(name);
    if (!value || value->type != platform::RegistryValueType::String)
        return std::nullopt;
    return QString::fromStdString(value->text);
}

bool LocalSettingsStore::write(const char *name, const platform::RegistryValue &value) const
{
    std::unique_ptr<platform::RegistryKey> key;
    return m_registry->openKey(Root, KeyPath, platform::RegistryAccess::Write, kView64, key) == platform::RegistryStatus::Ok
        && key->writeValue(name, value) == platform::RegistryStatus::Ok;
}

bool LocalSettingsStore::writeDWord(const char *name, std::uint32_t value) const
{
    return write(name, platform::RegistryValue::ofDWord(value));
}

bool LocalSettingsStore::writeText(const char *name, const QString &value) const
{
    return write(name, platform::RegistryValue::ofString(value.toStdString()));
}

bool LocalSettingsStore::remove(const char *name) const
{
    std::unique_ptr<platform::RegistryKey> key;
    return m_registry->openKey(Root, KeyPath, platform::RegistryAccess::Write, kView64, key) == platform::RegistryStatus::Ok
        && key->deleteValue(name) == platform::RegistryStatus::Ok;
}

} // namespace quaylo
