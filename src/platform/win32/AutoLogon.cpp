#include "platform/AutoLogon.h"

#include "platform/Registry.h"
#include "platform/win32/Utf16.h"

#include <windows.h>
#include <ntsecapi.h>

#include <cwchar>

namespace quaylo::platform {

namespace {

constexpr char kWinlogon[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr wchar_t kSecret[] = L"DefaultPassword";

LSA_UNICODE_STRING lsaString(const std::wstring &text)
{
    LSA_UNICODE_STRING string;
    string.Buffer = const_cast<wchar_t *>(text.c_str());
    string.Length = static_cast<USHORT>(text.size() * sizeof(wchar_t));
    string.MaximumLength = static_cast<USHORT>(string.Length + sizeof(wchar_t));
    return string;
}

// Winlogon reads the password from the system's protected secret of that name when the
// readable value is not there.
bool storeSecret(const std::string &password)
{
    LSA_OBJECT_ATTRIBUTES attributes{};
    LSA_HANDLE policy = nullptr;
    if (LsaOpenPolicy(nullptr, &attributes, POLICY_CREATE_SECRET, &policy) != 0)
        return false;
    const std::wstring name = kSecret;
    const std::wstring value = win32::toWide(password);
    LSA_UNICODE_STRING key = lsaString(name);
    LSA_UNICODE_STRING data = lsaString(value);
    const NTSTATUS status = LsaStorePrivateData(policy, &key, password.empty() ? nullptr : &data);
    LsaClose(policy);
    return status == 0;
}

std::string retrieveSecret()
{
    LSA_OBJECT_ATTRIBUTES attributes{};
    LSA_HANDLE policy = nullptr;
    if (LsaOpenPolicy(nullptr, &attributes, POLICY_GET_PRIVATE_INFORMATION, &policy) != 0)
        return {};
    const std::wstring name = kSecret;
    LSA_UNICODE_STRING key = lsaString(name);
    PLSA_UNICODE_STRING data = nullptr;
    std::string password;
    if (LsaRetrievePrivateData(policy, &key, &data) == 0 && data) {
        password = win32::toUtf8(data->Buffer, data->Length / sizeof(wchar_t));
        LsaFreeMemory(data);
    }
    LsaClose(policy);
    return password;
}

std::string textOf(RegistryKey &key, const char *name)
{
    RegistryValue value;
    if (key.readValue(name, value) != RegistryStatus::Ok)
        return {};
    const auto first = value.text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : value.text.substr(first, value.text.find_last_not_of(" \t") - first + 1);
}

class WinlogonAutoLogon : public AutoLogon
{
public:
    AutoLogonSettings read() override
    {
        AutoLogonSettings settings;
        std::unique_ptr<RegistryKey> key;
        if (m_registry->openKey(RegistryRoot::LocalMachine, kWinlogon, RegistryAccess::Read, true, key) != RegistryStatus::Ok)
            return settings;
        settings.enabled = textOf(*key, "AutoAdminLogon") == "1";
        settings.user = textOf(*key, "DefaultUserName");
        settings.domain = textOf(*key, "DefaultDomainName");
        settings.password = retrieveSecret();
        return settings;
    }

    bool write(const AutoLogonSettings &settings) override
    {
        std::unique_ptr<RegistryKey> key;
        if (m_registry->openKey(RegistryRoot::LocalMachine, kWinlogon, RegistryAccess::Write, true, key) != RegistryStatus::Ok)
            return false;
        bool ok = key->writeValue("AutoAdminLogon", RegistryValue::ofString(settings.enabled ? "1" : "0")) == RegistryStatus::Ok;
        ok = key->writeValue("DefaultUserName", RegistryValue::ofString(settings.user)) == RegistryStatus::Ok && ok;
        const RegistryStatus domain = settings.domain.empty() ? key->deleteValue("DefaultDomainName")
                                                              : key->writeValue("DefaultDomainName", RegistryValue::ofString(settings.domain));
        ok = (domain == RegistryStatus::Ok || domain == RegistryStatus::NotFound) && ok;
        // Never as a readable value: one left by another tool goes.
        const RegistryStatus readable = key->deleteValue("DefaultPassword");
        ok = (readable == RegistryStatus::Ok || readable == RegistryStatus::NotFound) && ok;
        return storeSecret(settings.password) && ok;
    }

private:
    std::unique_ptr<Registry> m_registry = openSystemRegistry();
};

} // namespace

std::unique_ptr<AutoLogon> openAutoLogon(const std::string &)
{
    return std::make_unique<WinlogonAutoLogon>();
}

} // namespace quaylo::platform
