#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quaylo::platform {

// The hierarchical settings store of the machine: the Windows registry, or its stand-in on
// other systems. Names are UTF-8 and compared without regard to letter case; key paths use '\'.

enum class RegistryRoot { LocalMachine, CurrentUser, Users };

enum class RegistryValueType : std::uint32_t {
    String = 1, // REG_SZ
    Binary = 3, // REG_BINARY
    DWord = 4,  // REG_DWORD
};

struct RegistryValue
{
    RegistryValueType type = RegistryValueType::String;
    std::string text;               // String
    std::uint32_t dword = 0;        // DWord
    std::vector<std::uint8_t> data; // Binary

    static RegistryValue ofString(std::string value);
    static RegistryValue ofDWord(std::uint32_t value);
    static RegistryValue ofBinary(std::vector<std::uint8_t> value);
    friend bool operator==(const RegistryValue &, const RegistryValue &) = default;
};

enum class RegistryStatus {
    Ok,
    NotFound,          // no such key or value
    AccessDenied,      // the store or key may not be read or written by this process
    UnsupportedType,   // a value of a type this interface does not carry
    Failed,            // any other error of the store
};

const char *toString(RegistryStatus status);

enum class RegistryAccess { Read, Write };

// An open key. A key opened for reading refuses changes with AccessDenied.
class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    virtual RegistryStatus readValue(const std::string &name, RegistryValue &value) const = 0;
    // Creates or replaces a value; a replaced value keeps its place in the order.
    virtual RegistryStatus writeValue(const std::string &name, const RegistryValue &value) = 0;
    virtual RegistryStatus deleteValue(const std::string &name) = 0;
    // Value names in the order they were first stored.
    virtual RegistryStatus valueNames(std::vector<std::string> &names) const = 0;
    virtual RegistryStatus subKeyNames(std::vector<std::string> &names) const = 0;
};

class Registry
{
public:
    virtual ~Registry() = default;

    // Opens a key; for Write it is created, with any missing parents, when it does not exist.
    // view64 asks for the 64-bit view where the system has two.
    virtual RegistryStatus openKey(RegistryRoot root, const std::string &path, RegistryAccess access, bool view64,
                                   std::unique_ptr<RegistryKey> &key) = 0;
    // Deletes a key with everything below it.
    virtual RegistryStatus deleteKey(RegistryRoot root, const std::string &path, bool view64) = 0;
};

// The store of this machine (Linux: the SQLite file named by QUAYLO_REGISTRY, else
// /var/lib/quaylo/registry.db; Windows: the registry).
std::unique_ptr<Registry> openSystemRegistry();
// The file that holds that store; empty where the store is not a file (Windows).
std::string systemRegistryFile();

} // namespace quaylo::platform
