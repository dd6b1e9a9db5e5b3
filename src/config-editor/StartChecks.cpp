#include "config-editor/StartChecks.h"

#include "config-editor/ConfigEditorLog.h"

namespace quaylo {

namespace {
constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kTestValue[] = "{264DE6BC-D37A-4A5D-BAC1-A7513B60D0FF}";
} // namespace

bool settingsStoreWritable(platform::Registry &registry)
{
    std::unique_ptr<platform::RegistryKey> key;
    platform::RegistryStatus status =
        registry.openKey(platform::RegistryRoot::LocalMachine, kRunKey, platform::RegistryAccess::Write, false, key);
    if (status == platform::RegistryStatus::Ok)
        status = key->writeValue(kTestValue, platform::RegistryValue::ofString(std::string(kTestValue) + ".exe"));
    if (status != platform::RegistryStatus::Ok) {
        qCWarning(lcConfigEditor) << "the settings store takes no value:" << platform::toString(status);
        return false;
    }
    key->deleteValue(kTestValue);
    return true;
}

StartCheck runStartChecks(EditorSystem &system)
{
    if (system.kioskRunning && system.kioskRunning())
        return StartCheck::KioskRunning;
    if (!system.administrator || !system.administrator())
        return StartCheck::NotAdministrator;
    if (!system.registry || !settingsStoreWritable(*system.registry))
        return StartCheck::NotWritable;
    return StartCheck::Passed;
}

} // namespace quaylo
