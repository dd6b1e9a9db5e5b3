#include "RegistryCommands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace quaylo::regtool {

namespace {

using platform::Registry;
using platform::RegistryAccess;
using platform::RegistryKey;
using platform::RegistryStatus;
using platform::RegistryValue;
using platform::RegistryValueType;

// The terminal's programs all use the 64-bit view; so does this tool.
constexpr bool kView64 = true;

int exitCodeOf(RegistryStatus status)
{
    switch (status) {
    case RegistryStatus::Ok: return ExitOk;
    case RegistryStatus::NotFound: return ExitNotFound;
    default: return ExitStoreError;
    }
}

const char *typeName(RegistryValueType type)
{
    switch (type) {
    case RegistryValueType::String: return "REG_SZ";
    case RegistryValueType::DWord: return "REG_DWORD";
    case RegistryValueType::Binary: return "REG_BINARY";
    }
    return "?";
}

std::string dataText(const RegistryValue &value)
{
    switch (value.type) {
    case RegistryValueType::String:
        return value.text;
    case RegistryValueType::DWord:
        return std::to_string(value.dword);
    case RegistryValueType::Binary: {
        std::string out;
        char pair[3];
        for (const std::uint8_t byte : value.data) {
            std::snprintf(pair, sizeof pair, "%02x", byte);
            out += pair;
        }
        return out;
    }
    }
    return {};
}

std::optional<std::uint32_t> parseDWord(const std::string &text)
{
    if (text.empty() || text.front() == '-')
        return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long long value = std::stoull(text, &used, 0);
        if (used != text.size() || value > 0xFFFFFFFFULL)
            return std::nullopt;
        return static_cast<std::uint32_t>(value);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> parseHex(const std::string &text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> readAll(const std::string &path)
{
    if (path == "-")
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

RegistryStatus exportInto(Registry &registry, const KeyName &key, RegDocument &document)
{
    std::unique_ptr<RegistryKey> open;
    if (const auto status = registry.openKey(key.root, key.path, RegistryAccess::Read, kView64, open);
        status != RegistryStatus::Ok)
        return status;
    RegSection section{key, false, {}};
    std::vector<std::string> names;
    if (const auto status = open->valueNames(names); status != RegistryStatus::Ok)
        return status;
    for (const std::string &name : names) {
        RegistryValue value;
        const auto status = open->readValue(name, value);
        if (status == RegistryStatus::UnsupportedType)
            continue; // a value this tool cannot carry is left out rather than failing the export
        if (status != RegistryStatus::Ok)
            return status;
        section.entries.push_back({name, value});
    }
    document.sections.push_back(std::move(section));
    std::vector<std::string> children;
    if (const auto status = open->subKeyNames(children); status != RegistryStatus::Ok)
        return status;
    for (const std::string &child : children) {
        if (const auto status = exportInto(registry, {key.root, key.path + "\\" + child}, document);
            status != RegistryStatus::Ok)
            return status;
    }
    return RegistryStatus::Ok;
}

struct Arguments
{
    const std::vector<std::string> &words;
    std::ostream &err;

    std::optional<KeyName> key(std::size_t index) const
    {
        if (index >= words.size()) {
            err << "missing KEY\n";
            return std::nullopt;
        }
        auto name = parseKeyName(words[index]);
        if (!name || name->path.empty()) {
            err << "not a key: " << words[index] << " (write it as HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane)\n";
            return std::nullopt;
        }
        return name;
    }
};

} // namespace

RegistryStatus exportKey(Registry &registry, const KeyName &key, RegDocument &document)
{
    document = {};
    return exportInto(registry, key, document);
}

RegistryStatus importDocument(Registry &registry, const RegDocument &document, std::string &failedAt)
{
    for (const RegSection &section : document.sections) {
        failedAt = formatKeyName(section.key);
        if (section.deleteKey) {
            const auto status = registry.deleteKey(section.key.root, section.key.path, kView64);
            if (status != RegistryStatus::Ok && status != RegistryStatus::NotFound)
                return status;
            continue;
        }
        std::unique_ptr<RegistryKey> key;
        if (const auto status = registry.openKey(section.key.root, section.key.path, RegistryAccess::Write, kView64, key);
            status != RegistryStatus::Ok)
            return status;
        for (const RegEntry &entry : section.entries) {
            failedAt = formatKeyName(section.key) + " \"" + entry.name + "\"";
            const auto status = entry.value ? key->writeValue(entry.name, *entry.value) : key->deleteValue(entry.name);
            if (status != RegistryStatus::Ok && !(status == RegistryStatus::NotFound && !entry.value))
                return status;
        }
    }
    failedAt.clear();
    return RegistryStatus::Ok;
}

int runCommand(Registry &registry, const std::vector<std::string> &words, std::ostream &out, std::ostream &err)
{
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        (words.empty() ? err : out) << usage();
        return words.empty() ? ExitUsage : ExitOk;
    }
    const Arguments args{words, err};
    const std::string &command = words[0];
    const auto failed = [&err](RegistryStatus status, const std::string &what) {
        err << what << ": " << platform::toString(status) << "\n";
        return exitCodeOf(status);
    };

    if (command == "list" && words.size() == 2) {
        const auto key = args.key(1);
        if (!key)
            return ExitUsage;
        std::unique_ptr<RegistryKey> open;
        if (const auto status = registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
            status != RegistryStatus::Ok)
            return failed(status, formatKeyName(*key));
        std::vector<std::string> names;
        open->valueNames(names);
        out << formatKeyName(*key) << "\n";
        for (const std::string &name : names) {
            RegistryValue value;
            if (open->readValue(name, value) == RegistryStatus::Ok)
                out << "    " << (name.empty() ? "(Default)" : name) << "    " << typeName(value.type) << "    "
                    << dataText(value) << "\n";
        }
        std::vector<std::string> children;
        open->subKeyNames(children);
        for (const std::string &child : children)
            out << formatKeyName(*key) << "\\" << child << "\n";
        return ExitOk;
    }
    if (command == "get" && words.size() == 3) {
        const auto key = args.key(1);
        if (!key)
            return ExitUsage;
        std::unique_ptr<RegistryKey> open;
        RegistryValue value;
        auto status = registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
        if (status == RegistryStatus::Ok)
            status = open->readValue(words[2], value);
        if (status != RegistryStatus::Ok)
            return failed(status, formatKeyName(*key) + " \"" + words[2] + "\"");
        out << dataText(value) << "\n";
        return ExitOk;
    }
    if (command == "set" && words.size() == 5) {
        const auto key = args.key(1);
        if (!key)
            return ExitUsage;
        RegistryValue value;
        if (words[3] == "--string") {
            value = RegistryValue::ofString(words[4]);
        } else if (words[3] == "--dword") {
            const auto number = parseDWord(words[4]);
            if (!number) {
                err << "--dword wants a number from 0 to 4294967295 (decimal or 0x...), not " << words[4] << "\n";
                return ExitUsage;
            }
            value = RegistryValue::ofDWord(*number);
        } else if (words[3] == "--binary") {
            const auto bytes = parseHex(words[4]);
            if (!bytes) {
                err << "--binary wants hexadecimal byte pairs such as 0aff10\n";
                return ExitUsage;
            }
            value = RegistryValue::ofBinary(*bytes);
        } else {
            err << "set wants --dword N, --string TEXT or --binary HEX\n";
            return ExitUsage;
        }
        std::unique_ptr<RegistryKey> open;
        auto status = registry.openKey(key->root, key->path, RegistryAccess::Write, kView64, open);
        if (status == RegistryStatus::Ok)
            status = open->writeValue(words[2], value);
        return status == RegistryStatus::Ok ? ExitOk : failed(status, formatKeyName(*key));
    }
    if (command == "delete" && words.size() == 3) {
        const auto key = args.key(1);
        if (!key)
            return ExitUsage;
        std::unique_ptr<RegistryKey> open;
        auto status = registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
        if (status == RegistryStatus::Ok)
            status = registry.openKey(key->root, key->path, RegistryAccess::Write, kView64, open);
        if (status == RegistryStatus::Ok)
            status = open->deleteValue(words[2]);
        return status == RegistryStatus::Ok ? ExitOk : failed(status, formatKeyName(*key) + " \"" + words[2] + "\"");
    }
    if (command == "export" && (words.size() == 2 || words.size() == 3)) {
        const auto key = args.key(1);
        if (!key)
            return ExitUsage;
        RegDocument document;
        if (const auto status = exportKey(registry, *key, document); status != RegistryStatus::Ok)
            return failed(status, formatKeyName(*key));
        const std::string text = formatRegText(document);
        if (words.size() == 2) {
            out << text;
            return ExitOk;
        }
        const std::vector<std::uint8_t> bytes = encodeRegFile(text);
        std::ofstream file(words[2], std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            err << "cannot write " << words[2] << "\n";
            return ExitStoreError;
        }
        return ExitOk;
    }
    if (command == "import" && words.size() == 2) {
        const auto bytes = readAll(words[1]);
        if (!bytes) {
            err << "cannot read " << words[1] << "\n";
            return ExitUsage;
        }
        const auto text = decodeRegFile(*bytes);
        const auto parsed = parseRegText(text.value_or(std::string()));
        if (const auto *error = std::get_if<RegParseError>(&parsed)) {
            err << words[1] << ":" << error->line << ": " << error->message << "\n";
            return ExitUsage;
        }
        std::string failedAt;
        const auto status = importDocument(registry, std::get<RegDocument>(parsed), failedAt);
        return status == RegistryStatus::Ok ? ExitOk : failed(status, failedAt);
    }
    err << "unknown or incomplete command: " << command << "\n" << usage();
    return ExitUsage;
}

std::string usage()
{
    return "usage: quaylo-registry COMMAND\n"
           "  list KEY                          values and subkeys of a key\n"
           "  get KEY VALUE                     one value's data\n"
           "  set KEY VALUE --dword N           N decimal or 0x hexadecimal\n"
           "  set KEY VALUE --string TEXT\n"
           "  set KEY VALUE --binary HEX        HEX as byte pairs, e.g. 0aff\n"
           "  delete KEY VALUE\n"
           "  export KEY [FILE]                 a .reg file of the key and everything below it\n"
           "                                    (FILE: UTF-16 as regedit writes it; else UTF-8 to stdout)\n"
           "  import FILE                       apply a .reg file (UTF-16 or UTF-8; - reads stdin)\n"
           "KEY is written as in .reg files: HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane (HKLM\\... too).\n"
           "Exit codes: 0 done, 1 key or value not found, 2 bad command or input, 3 the store refused.\n";
}

} // namespace quaylo::regtool
