#include "platform/Autostart.h"

#include "platform/Registry.h"

namespace quaylo::platform {

namespace {

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kValue[] = "Quaylo";

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The machine's Run value, quoted: unquoted, "C:\Program Files\..." may start C:\Program.exe.
class RunValueAutostart : public Autostart
{
public:
    std::string program() override
    {
        std::unique_ptr<RegistryKey> key;
        RegistryValue value;
        if (m_registry->openKey(RegistryRoot::LocalMachine, kRunKey, RegistryAccess::Read, true, key) != RegistryStatus::Ok
            || key->readValue(kValue, value) != RegistryStatus::Ok)
            return {};
        std::string program = trimmed(value.text);
        if (program.size() >= 2 && program.front() == '"')
            program = program.substr(1, program.find('"', 1) - 1);
        return program;
    }

    bool setProgram(const std::string &program) override
    {
        std::unique_ptr<RegistryKey> key;
        if (m_registry->openKey(RegistryRoot::LocalMachine, kRunKey, RegistryAccess::Write, true, key) != RegistryStatus::Ok)
            return false;
        if (program.empty()) {
            const RegistryStatus deleted = key->deleteValue(kValue);
            return deleted == RegistryStatus::Ok || deleted == RegistryStatus::NotFound;
        }
        return key->writeValue(kValue, RegistryValue::ofString("\"" + program + "\"")) == RegistryStatus::Ok;
    }

private:
    std::unique_ptr<Registry> m_registry = openSystemRegistry();
};

} // namespace

std::unique_ptr<Autostart> openAutostart(const std::string &)
{
    return std::make_unique<RunValueAutostart>();
}

} // namespace quaylo::platform
