/*
 * Imports fuzz bytes into a registry made anew for each input and then looks whether the settings
 * key exists. As the registry starts empty, a key found afterwards can only come from this import.
 */
#include "SettingsFileFuzzTarget.h"

#include "config-editor/SettingsTransfer.h"
#include "platform/MemoryRegistry.h"
#include "settings/LocalSettingsStore.h"

#include <cstdlib>

namespace quaylo::fuzz {

bool fuzzSettingsFileInput(const std::uint8_t *data, std::size_t size)
{
    platform::MemoryRegistry registry;
    QString error;
    const bool imported = importSettingsText(registry, QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                                             QStringLiteral("fuzz.reg"), error);
    // A refused file leaves the store as it was; one naming another key is refused whole.
    std::unique_ptr<platform::RegistryKey> key;
    const bool touched = registry.openKey(LocalSettingsStore::Root, LocalSettingsStore::KeyPath, platform::RegistryAccess::Read, false, key)
                         == platform::RegistryStatus::Ok;
    // The refusal is recognised by its wording, so this text has to follow the importer's message.
    if (!imported && touched && error.contains(u"not the terminal's settings"))
        std::abort();
    return imported;
}

} // namespace quaylo::fuzz
