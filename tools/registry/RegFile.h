#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quaylo::regtool {

// A key as written in .reg files: "HKEY_LOCAL_MACHINE\SOFTWARE\Mervane" ("HKLM\..." accepted).
struct KeyName
{
    platform::RegistryRoot root;
    std::string path;
};
std::optional<KeyName> parseKeyName(const std::string &text);
std::string formatKeyName(const KeyName &key);

// One line of a key section: set a value, or ("name"=-) delete it. The default value is "".
struct RegEntry
{
    std::string name;
    std::optional<platform::RegistryValue> value; // none: delete
};

struct RegSection
{
    KeyName key;
    bool deleteKey = false; // [-KEY]
    std::vector<RegEntry> entries;
};

struct RegDocument
{
    std::vector<RegSection> sections;
};

struct RegParseError
{
    int line;
    std::string message;
};

// The text of a .reg file (UTF-8; "Windows Registry Editor Version 5.00" or "REGEDIT4" first).
std::variant<RegDocument, RegParseError> parseRegText(const std::string &text);
// The text regedit would write, with CRLF line ends.
std::string formatRegText(const RegDocument &document);

// File bytes to text: UTF-16LE with its byte-order mark (what regedit writes) or UTF-8.
std::optional<std::string> decodeRegFile(const std::vector<std::uint8_t> &bytes);
// Text to UTF-16LE with a byte-order mark, the form regedit reads and writes.
std::vector<std::uint8_t> encodeRegFile(const std::string &text);

} // namespace quaylo::regtool
