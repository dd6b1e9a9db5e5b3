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

// One command line and where its results go.
struct Command
{
    Registry &registry;
    const std::vector<std::string> &words;
    std::ostream &out;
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

    int failed(RegistryStatus status, const std::string &what) const
    {
        err << what << ": " << platform::toString(status) << "\n";
        return exitCodeOf(status);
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

namespace {

int listKey(const Command &c)
{
    const auto key = c.key(1);
    if (!key)
        return ExitUsage;
    std::unique_ptr<RegistryKey> open;
    if (const auto status = c.registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
        status != RegistryStatus::Ok)
        return c.failed(status, formatKeyName(*key));
    std::vector<std::string> names;
    open->valueNames(names);
    c.out << formatKeyName(*key) << "\n";
    for (const std::string &name : names) {
        RegistryValue value;
        if (open->readValue(name, value) == RegistryStatus::Ok)
            c.out << "    " << (name.empty() ? "(Default)" : name) << "    " << typeName(value.type) << "    " << dataText(value)
                  << "\n";
    }
    std::vector<std::string> children;
    open->subKeyNames(children);
    for (const std::string &child : children)
        c.out << formatKeyName(*key) << "\\" << child << "\n";
    return ExitOk;
}

int getValue(const Command &c)
{
    const auto key = c.key(1);
    if (!key)
        return ExitUsage;
    std::unique_ptr<RegistryKey> open;
    RegistryValue value;
    auto status = c.registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
    if (status == RegistryStatus::Ok)
        status = open->readValue(c.words[2], value);
    if (status != RegistryStatus::Ok)
        return c.failed(status, formatKeyName(*key) + " \"" + c.words[2] + "\"");
    c.out << dataText(value) << "\n";
    return ExitOk;
}

// The value a "set" line gives: --string TEXT, --dword N or --binary HEX.
std::optional<RegistryValue> valueToSet(const Command &c)
{
    const std::string &kind = c.words[3];
    const std::string &text = c.words[4];
    if (kind == "--string")
        return RegistryValue::ofString(text);
    if (kind == "--dword") {
        if (const auto number = parseDWord(text))
            return RegistryValue::ofDWord(*number);
        c.err << "--dword wants a number from 0 to 4294967295 (decimal or 0x...), not " << text << "\n";
        return std::nullopt;
    }
    if (kind == "--binary") {
        if (const auto bytes = parseHex(text))
            return RegistryValue::ofBinary(*bytes);
        c.err << "--binary wants hexadecimal byte pairs such as 0aff10\n";
        return std::nullopt;
    }
    c.err << "set wants --dword N, --string TEXT or --binary HEX\n";
    return std::nullopt;
}

int setValue(const Command &c)
{
    const auto key = c.key(1);
    if (!key)
        return ExitUsage;
    const auto value = valueToSet(c);
    if (!value)
        return ExitUsage;
    std::unique_ptr<RegistryKey> open;
    auto status = c.registry.openKey(key->root, key->path, RegistryAccess::Write, kView64, open);
    if (status == RegistryStatus::Ok)
        status = open->writeValue(c.words[2], *value);
    return status == RegistryStatus::Ok ? ExitOk : c.failed(status, formatKeyName(*key));
}

int deleteValue(const Command &c)
{
    const auto key = c.key(1);
    if (!key)
        return ExitUsage;
    std::unique_ptr<RegistryKey> open;
    auto status = c.registry.openKey(key->root, key->path, RegistryAccess::Read, kView64, open);
    if (status == RegistryStatus::Ok)
        status = c.registry.openKey(key->root, key->path, RegistryAccess::Write, kView64, open);
    if (status == RegistryStatus::Ok)
        status = open->deleteValue(c.words[2]);
    return status == RegistryStatus::Ok ? ExitOk : c.failed(status, formatKeyName(*key) + " \"" + c.words[2] + "\"");
}

int exportToFile(const Command &c)
{
    const auto key = c.key(1);
    if (!key)
        return ExitUsage;
    RegDocument document;
    if (const auto status = exportKey(c.registry, *key, document); status != RegistryStatus::Ok)
        return c.failed(status, formatKeyName(*key));
    const std::string text = formatRegText(document);
    if (c.words.size() == 2) {
        c.out << text;
        return ExitOk;
    }
    const std::vector<std::uint8_t> bytes = encodeRegFile(text);
    std::ofstream file(c.words[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        c.err << "cannot write " << c.words[2] << "\n";
        return ExitStoreError;
    }
    return ExitOk;
}

int importFile(const Command &c)
{
    const auto bytes = readAll(c.words[1]);
    if (!bytes) {
        c.err << "cannot read " << c.words[1] << "\n";
        return ExitUsage;
    }
    const auto text = decodeRegFile(*bytes);
    const auto parsed = parseRegText(text.value_or(std::string()));
    if (const auto *error = std::get_if<RegParseError>(&parsed)) {
        c.err << c.words[1] << ":" << error->line << ": " << error->message << "\n";
        return ExitUsage;
    }
    std::string failedAt;
    const auto status = importDocument(c.registry, std::get<RegDocument>(parsed), failedAt);
    return status == RegistryStatus::Ok ? ExitOk : c.failed(status, failedAt);
}

struct Verb
{
    const char *name;
    std::size_t minWords; // the verb included
    std::size_t maxWords;
    const char *usage;    // lines of "verb ARGS   what it does"
    int (*run)(const Command &);
};

// Every command; usage() is made from this table.
const Verb kVerbs[] = {
    {"list", 2, 2, "  list KEY                          values and subkeys of a key\n", listKey},
    {"get", 3, 3, "  get KEY VALUE                     one value's data\n", getValue},
    {"set", 5, 5,
     "  set KEY VALUE --dword N           N decimal or 0x hexadecimal\n"
     "  set KEY VALUE --string TEXT\n"
     "  set KEY VALUE --binary HEX        HEX as byte pairs, e.g. 0aff\n",
     setValue},
    {"delete", 3, 3, "  delete KEY VALUE\n", deleteValue},
    {"export", 2, 3,
     "  export KEY [FILE]                 a .reg file of the key and everything below it\n"
     "                                    (FILE: UTF-16 as regedit writes it; else UTF-8 to stdout)\n",
     exportToFile},
    {"import", 2, 2, "  import FILE                       apply a .reg file (UTF-16 or UTF-8; - reads stdin)\n", importFile},
};

} // namespace

int runCommand(Registry &registry, const std::vector<std::string> &words, std::ostream &out, std::ostream &err)
{
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        (words.empty() ? err : out) << usage();
        return words.empty() ? ExitUsage : ExitOk;
    }
    for (const Verb &verb : kVerbs) {
        if (words[0] == verb.name && words.size() >= verb.minWords && words.size() <= verb.maxWords)
            return verb.run(Command{registry, words, out, err});
    }
    err << "unknown or incomplete command: " << words[0] << "\n" << usage();
    return ExitUsage;
}

std::string usage()
{
    std::string text = "usage: quaylo-registry COMMAND\n";
    for (const Verb &verb : kVerbs)
        text += verb.usage;
    return text + "KEY is written as in .reg files: HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane (HKLM\\... too).\n"
                  "Exit codes: 0 done, 1 key or value not found, 2 bad command or input, 3 the store refused.\n";
}

} // namespace quaylo::regtool
