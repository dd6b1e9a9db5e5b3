#include "platform/Registry.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

namespace quaylo::platform {

namespace {

using win32::toUtf8;
using win32::toWide;

RegistryStatus statusOf(LONG error)
{
    switch (error) {
    case ERROR_SUCCESS: return RegistryStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return RegistryStatus::NotFound;
    case ERROR_ACCESS_DENIED: return RegistryStatus::AccessDenied;
    default: return RegistryStatus::Failed;
    }
}

HKEY rootKey(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::Users: return HKEY_USERS;
    }
    return HKEY_LOCAL_MACHINE;
}

REGSAM viewFlag(bool view64)
{
    return view64 ? KEY_WOW64_64KEY : 0;
}

class Win32Key : public RegistryKey
{
public:
    Win32Key(HKEY key, RegistryAccess access) : m_key(key), m_access(access) {}
    ~Win32Key() override { RegCloseKey(m_key); }
    Win32Key(const Win32Key &) = delete;
    Win32Key &operator=(const Win32Key &) = delete;

    RegistryStatus readValue(const std::string &name, RegistryValue &value) const override
    {
        const std::wstring wideName = toWide(name);
        DWORD type = 0;
        DWORD size = 0;
        LONG rc = RegQueryValueExW(m_key, wideName.c_str(), nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS)
            return statusOf(rc);
        std::vector<BYTE> data(size + sizeof(wchar_t));
        rc = RegQueryValueExW(m_key, wideName.c_str(), nullptr, &type, data.data(), &size);
        if (rc != ERROR_SUCCESS)
            return statusOf(rc);
        data.resize(size);
        switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            std::size_t length = size / sizeof(wchar_t);
            const auto *chars = reinterpret_cast<const wchar_t *>(data.data());
            while (length > 0 && chars[length - 1] == L'\0')
                --length;
            value = RegistryValue::ofString(toUtf8(chars, length));
            return RegistryStatus::Ok;
        }
        case REG_DWORD:
            if (size != sizeof(DWORD))
                return RegistryStatus::Failed;
            value = RegistryValue::ofDWord(*reinterpret_cast<const DWORD *>(data.data()));
            return RegistryStatus::Ok;
        case REG_BINARY:
            value = RegistryValue::ofBinary(std::vector<std::uint8_t>(data.begin(), data.end()));
            return RegistryStatus::Ok;
        default:
            return RegistryStatus::UnsupportedType;
        }
    }

    RegistryStatus writeValue(const std::string &name, const RegistryValue &value) override
    {
        if (m_access != RegistryAccess::Write)
            return RegistryStatus::AccessDenied;
        const std::wstring wideName = toWide(name);
        switch (value.type) {
        case RegistryValueType::String: {
            const std::wstring text = toWide(value.text);
            return statusOf(RegSetValueExW(m_key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
        }
        case RegistryValueType::DWord: {
            const DWORD dword = value.dword;
            return statusOf(RegSetValueExW(m_key, wideName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&dword),
                                           sizeof dword));
        }
        case RegistryValueType::Binary:
            return statusOf(RegSetValueExW(m_key, wideName.c_str(), 0, REG_BINARY, value.data.data(),
                                           static_cast<DWORD>(value.data.size())));
        }
        return RegistryStatus::UnsupportedType;
    }

    RegistryStatus deleteValue(const std::string &name) override
    {
        if (m_access != RegistryAccess::Write)
            return RegistryStatus::AccessDenied;
        return statusOf(RegDeleteValueW(m_key, toWide(name).c_str()));
    }

    RegistryStatus valueNames(std::vector<std::string> &names) const override
    {
        return enumerate(names, [this](DWORD index, wchar_t *name, DWORD *length) {
            return RegEnumValueW(m_key, index, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }

    RegistryStatus subKeyNames(std::vector<std::string> &names) const override
    {
        return enumerate(names, [this](DWORD index, wchar_t *name, DWORD *length) {
            return RegEnumKeyExW(m_key, index, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }

private:
    // Collects the names an enumeration call yields for index 0, 1, ... until it has no more.
    template <typename Next>
    static RegistryStatus enumerate(std::vector<std::string> &names, Next next)
    {
        names.clear();
        for (DWORD index = 0;; ++index) {
            wchar_t name[16384]; // the longest value name the registry allows, plus one
            DWORD length = 16384;
            const LONG rc = next(index, name, &length);
            if (rc == ERROR_NO_MORE_ITEMS)
                return RegistryStatus::Ok;
            if (rc != ERROR_SUCCESS)
                return statusOf(rc);
            names.push_back(toUtf8(name, length));
        }
    }

    HKEY m_key;
    RegistryAccess m_access;
};

class Win32Registry : public Registry
{
public:
    RegistryStatus openKey(RegistryRoot root, const std::string &path, RegistryAccess access, bool view64,
                           std::unique_ptr<RegistryKey> &key) override
    {
        key.reset();
        const std::wstring widePath = toWide(path);
        HKEY handle = nullptr;
        LONG rc;
        if (access == RegistryAccess::Write) {
            rc = RegCreateKeyExW(rootKey(root), widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE | viewFlag(view64), nullptr, &handle, nullptr);
        } else {
            rc = RegOpenKeyExW(rootKey(root), widePath.c_str(), 0, KEY_READ | viewFlag(view64), &handle);
        }
        if (rc != ERROR_SUCCESS)
            return statusOf(rc);
        key = std::make_unique<Win32Key>(handle, access);
        return RegistryStatus::Ok;
    }

    RegistryStatus deleteKey(RegistryRoot root, const std::string &path, bool view64) override
    {
        HKEY handle = nullptr;
        LONG rc = RegOpenKeyExW(rootKey(root), toWide(path).c_str(), 0, KEY_ALL_ACCESS | viewFlag(view64), &handle);
        if (rc != ERROR_SUCCESS)
            return statusOf(rc);
        rc = RegDeleteTreeW(handle, nullptr); // everything below the key
        RegCloseKey(handle);
        if (rc != ERROR_SUCCESS)
            return statusOf(rc);
        return statusOf(RegDeleteKeyExW(rootKey(root), toWide(path).c_str(), viewFlag(view64), 0));
    }
};

} // namespace

std::string systemRegistryFile()
{
    return {};
}

std::unique_ptr<Registry> openSystemRegistry()
{
    return std::make_unique<Win32Registry>();
}

} // namespace quaylo::platform
