#include "RegFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace quaylo::regtool {

namespace {

using platform::RegistryRoot;
using platform::RegistryValue;
using platform::RegistryValueType;

struct RootName
{
    RegistryRoot root;
    const char *longName;
    const char *shortName;
};

constexpr RootName kRoots[] = {
    {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RegistryRoot::Users, "HKEY_USERS", "HKU"},
};

bool equalsIgnoringCase(const std::string &a, const char *b)
{
    const std::size_t length = std::char_traits<char>::length(b);
    return a.size() == length && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Reads a quoted string starting at text[at] == '"'; `at` ends behind the closing quote.
std::optional<std::string> readQuoted(const std::string &text, std::size_t &at)
{
    std::string out;
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c == '\\' && at + 1 < text.size())
            ++at;
        out += text[at];
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readHexBytes(const std::string &text)
{
    std::vector<std::uint8_t> bytes;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        item = trim(item);
        if (item.empty())
            continue;
        if (item.size() > 2 || !std::all_of(item.begin(), item.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
    }
    return bytes;
}

std::optional<RegistryValue> readData(const std::string &data, std::string &error)
{
    if (data.size() >= 2 && data.front() == '"') {
        std::size_t at = 0;
        const auto text = readQuoted(data, at);
        if (!text || !trim(data.substr(at)).empty()) {
            error = "a text value must be one quoted string";
            return std::nullopt;
        }
        return RegistryValue::ofString(*text);
    }
    if (data.rfind("dword:", 0) == 0) {
        const std::string digits = data.substr(6);
        if (digits.empty() || digits.size() > 8
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            error = "dword: wants up to 8 hexadecimal digits";
            return std::nullopt;
        }
        return RegistryValue::ofDWord(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    if (data.rfind("hex:", 0) == 0) {
        if (auto bytes = readHexBytes(data.substr(4)))
            return RegistryValue::ofBinary(std::move(*bytes));
        error = "hex: wants bytes such as 0a,ff";
        return std::nullopt;
    }
    if (data.rfind("hex(1):", 0) == 0) {
        // A string in its stored form: UTF-16LE up to its terminating zero.
        auto bytes = readHexBytes(data.substr(7));
        if (bytes && bytes->size() % 2 == 0) {
            while (bytes->size() >= 2 && (*bytes)[bytes->size() - 1] == 0 && (*bytes)[bytes->size() - 2] == 0)
                bytes->resize(bytes->size() - 2);
            bytes->insert(bytes->begin(), {0xFF, 0xFE});
            if (auto text = decodeRegFile(*bytes))
                return RegistryValue::ofString(std::move(*text));
        }
        error = "hex(1): wants UTF-16LE bytes such as 41,00,00,00";
        return std::nullopt;
    }
    error = data.rfind("hex(", 0) == 0 ? "only string, dword:, hex: and hex(1): values are supported" : "unknown value data";
    return std::nullopt;
}

std::string formatData(const RegistryValue &value)
{
    char buffer[16];
    switch (value.type) {
    case RegistryValueType::String: {
        // A quoted string cannot hold a line break; its stored form as bytes can.
        if (value.text.find_first_of("\r\n") == std::string::npos)
            return quoted(value.text);
        std::vector<std::uint8_t> bytes = encodeRegFile(value.text);
        bytes.erase(bytes.begin(), bytes.begin() + 2); // the byte-order mark
        bytes.insert(bytes.end(), {0, 0});
        std::string out = "hex(1):";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", bytes[i]);
            out += buffer;
        }
        return out;
    }
    case RegistryValueType::DWord:
        std::snprintf(buffer, sizeof buffer, "dword:%08x", value.dword);
        return buffer;
    case RegistryValueType::Binary: {
        std::string out = "hex:";
        for (std::size_t i = 0; i < value.data.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", value.data[i]);
            out += buffer;
        }
        return out;
    }
    }
    return {};
}

void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Joins lines that end in '\' (regedit wraps long hex data so) and returns the logical lines
// with the number of their first physical line.
std::vector<std::pair<int, std::string>> logicalLines(const std::string &text)
{
    std::vector<std::pair<int, std::string>> lines;
    std::stringstream stream(text);
    std::string physical;
    std::string pending;
    int number = 0;
    int start = 0;
    while (std::getline(stream, physical)) {
        ++number;
        if (!physical.empty() && physical.back() == '\r')
            physical.pop_back();
        if (pending.empty())
            start = number;
        const std::string piece = pending.empty() ? physical : trim(physical);
        if (!piece.empty() && piece.back() == '\\') {
            pending += piece.substr(0, piece.size() - 1);
            continue;
        }
        lines.emplace_back(start, pending + piece);
        pending.clear();
    }
    if (!pending.empty())
        lines.emplace_back(start, pending);
    return lines;
}

} // namespace

std::optional<KeyName> parseKeyName(const std::string &text)
{
    const std::string name = trim(text);
    const std::size_t slash = name.find('\\');
    const std::string rootText = name.substr(0, slash);
    for (const RootName &root : kRoots) {
        if (equalsIgnoringCase(rootText, root.longName) || equalsIgnoringCase(rootText, root.shortName))
            return KeyName{root.root, slash == std::string::npos ? std::string() : name.substr(slash + 1)};
    }
    return std::nullopt;
}

std::string formatKeyName(const KeyName &key)
{
    for (const RootName &root : kRoots) {
        if (root.root == key.root)
            return key.path.empty() ? root.longName : std::string(root.longName) + "\\" + key.path;
    }
    return key.path;
}

std::variant<RegDocument, RegParseError> parseRegText(const std::string &text)
{
    RegDocument document;
    bool headerSeen = false;
    for (const auto &[number, raw] : logicalLines(text)) {
        const std::string line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (!headerSeen) {
            if (line != "Windows Registry Editor Version 5.00" && line != "REGEDIT4")
                return RegParseError{number, "not a .reg file: the first line must be \"Windows Registry Editor Version 5.00\""};
            headerSeen = true;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']')
                return RegParseError{number, "a key line must end with ']'"};
            std::string name = line.substr(1, line.size() - 2);
            RegSection section;
            if (!name.empty() && name.front() == '-') {
                section.deleteKey = true;
                name.erase(0, 1);
            }
            const auto key = parseKeyName(name);
            if (!key || key->path.empty())
                return RegParseError{number, "unknown key: " + name};
            section.key = *key;
            document.sections.push_back(std::move(section));
            continue;
        }
        if (document.sections.empty() || document.sections.back().deleteKey)
            return RegParseError{number, "a value line must follow a key line"};
        RegEntry entry;
        std::size_t at = 0;
        if (line.front() == '@') {
            at = 1;
        } else if (line.front() == '"') {
            const auto name = readQuoted(line, at);
            if (!name)
                return RegParseError{number, "unterminated value name"};
            entry.name = *name;
        } else {
            return RegParseError{number, "a value line starts with \"name\" or @"};
        }
        const std::string rest = trim(line.substr(at));
        if (rest.empty() || rest.front() != '=')
            return RegParseError{number, "'=' expected after the value name"};
        const std::string data = trim(rest.substr(1));
        if (data != "-") {
            std::string error;
            entry.value = readData(data, error);
            if (!entry.value)
                return RegParseError{number, error};
        }
        document.sections.back().entries.push_back(std::move(entry));
    }
    if (!headerSeen)
        return RegParseError{1, "empty file"};
    return document;
}

std::string formatRegText(const RegDocument &document)
{
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    for (const RegSection &section : document.sections) {
        out += "\r\n[" + std::string(section.deleteKey ? "-" : "") + formatKeyName(section.key) + "]\r\n";
        for (const RegEntry &entry : section.entries) {
            out += entry.name.empty() ? "@" : quoted(entry.name);
            out += "=" + (entry.value ? formatData(*entry.value) : std::string("-")) + "\r\n";
        }
    }
    return out;
}

std::optional<std::string> decodeRegFile(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            std::uint32_t unit = static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8;
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                const std::uint32_t low = static_cast<std::uint32_t>(bytes[i + 2]) | static_cast<std::uint32_t>(bytes[i + 3]) << 8;
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            appendUtf8(text, unit);
        }
        return text;
    }
    std::size_t start = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

std::vector<std::uint8_t> encodeRegFile(const std::string &text)
{
    std::vector<std::uint8_t> out{0xFF, 0xFE};
    const auto put = [&out](std::uint32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra > 0)
            code &= 0x3Fu >> extra;
        for (++i; extra > 0 && i < text.size(); --extra, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return out;
}

} // namespace quaylo::regtool
