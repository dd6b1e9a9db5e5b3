#include "RegistryContract.h"
#include "RegistryCommands.h"

#include <sstream>

using namespace quaylo::platform;
using namespace quaylo::regtool;

namespace {

const char kSample[] = "Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "; prepared once, rolled out to every terminal\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QuayloRegTool\\Mervane]\r\n"
                       "\"FindServer\"=dword:00000000\r\n"
                       "\"Server\"=\"mgmt.cafe.local\"\r\n"
                       "\"ReceiptHeader\"=\"Caf\xC3\xA9 \\\"Nord\\\" C:\\\\tickets\"\r\n"
                       "\"Logo\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
                       "  16,17,18,19,ff\r\n"
                       "@=\"default\"\r\n"
                       "\r\n"
                       "[HKLM\\SOFTWARE\\QuayloRegTool\\Mervane\\Sub]\r\n"
                       "\"Deep\"=dword:0000c077\r\n";

RegDocument parsed(const std::string &text)
{
    auto result = parseRegText(text);
    EXPECT_TRUE(std::holds_alternative<RegDocument>(result))
        << (std::holds_alternative<RegParseError>(result) ? std::get<RegParseError>(result).message : "");
    return std::holds_alternative<RegDocument>(result) ? std::get<RegDocument>(result) : RegDocument{};
}

} // namespace

TEST(RegFile, ReadsWhatRegeditWritesAndWritesItBack)
{
    const RegDocument document = parsed(kSample);
    ASSERT_EQ(document.sections.size(), 2U);
    const RegSection &main = document.sections[0];
    EXPECT_EQ(main.key.root, RegistryRoot::LocalMachine);
    EXPECT_EQ(main.key.path, "SOFTWARE\\QuayloRegTool\\Mervane");
    ASSERT_EQ(main.entries.size(), 5U);
    EXPECT_EQ(*main.entries[0].value, RegistryValue::ofDWord(0));
    EXPECT_EQ(main.entries[2].value->text, "Caf\xC3\xA9 \"Nord\" C:\\tickets");
    EXPECT_EQ(main.entries[3].value->data.size(), 27U);
    EXPECT_EQ(main.entries[3].value->data.back(), 0xFF);
    EXPECT_EQ(main.entries[4].name, "");
    EXPECT_EQ(document.sections[1].entries[0].value->dword, 0xC077U);

    // What we write reads back the same.
    const std::string written = formatRegText(document);
    const RegDocument again = parsed(written);
    EXPECT_EQ(formatRegText(again), written);
}

TEST(RegFile, BadInputIsRefusedWithItsLine)
{
    struct Case
    {
        const char *text;
        int line;
    };
    const Case cases[] = {
        {"[HKEY_LOCAL_MACHINE\\X]\r\n", 1},
        {"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\X\r\n", 2},
        {"Windows Registry Editor Version 5.00\r\n[HKEY_NOWHERE\\X]\r\n", 2},
        {"Windows Registry Editor Version 5.00\r\n\"Orphan\"=dword:1\r\n", 2},
        {"Windows Registry Editor Version 5.00\r\n[HKLM\\X]\r\n\"A\"=dword:123456789\r\n", 3},
        {"Windows Registry Editor Version 5.00\r\n[HKLM\\X]\r\n\"A\"=hex(2):41,00\r\n", 3},
        {"Windows Registry Editor Version 5.00\r\n[HKLM\\X]\r\n\"A\"=hex:4g\r\n", 3},
        {"Windows Registry Editor Version 5.00\r\n[HKLM\\X]\r\n\"A\"=\"unterminated\r\n", 3},
        {"Windows Registry Editor Version 5.00\r\n[HKLM\\X]\r\n\"A\" \"B\"\r\n", 3},
        {"", 1},
    };
    for (const Case &c : cases) {
        const auto result = parseRegText(c.text);
        ASSERT_TRUE(std::holds_alternative<RegParseError>(result)) << c.text;
        EXPECT_EQ(std::get<RegParseError>(result).line, c.line) << c.text;
    }
}

TEST(RegFile, Utf16FilesRoundTrip)
{
    const std::string text = "Windows Registry Editor Version 5.00\r\n\"K\"=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"\r\n";
    const std::vector<std::uint8_t> bytes = encodeRegFile(text);
    ASSERT_GE(bytes.size(), 2U);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(decodeRegFile(bytes), text);
    const std::vector<std::uint8_t> utf8(text.begin(), text.end());
    EXPECT_EQ(decodeRegFile(utf8), text);
}

class RegTool : public testing::TestWithParam<RegistryStore>
{
protected:
    void SetUp() override { registry = GetParam().open(); }
    void TearDown() override { registry->deleteKey(RegistryRoot::LocalMachine, "SOFTWARE\\QuayloRegTool", true); }

    int run(std::vector<std::string> words)
    {
        out.str({});
        err.str({});
        return runCommand(*registry, words, out, err);
    }

    std::unique_ptr<Registry> registry;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_P(RegTool, ExportThenImportGivesTheSameTree)
{
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\QuayloRegTool\\Mervane";
    std::string failedAt;
    ASSERT_EQ(importDocument(*registry, parsed(kSample), failedAt), RegistryStatus::Ok) << failedAt;
    ASSERT_EQ(run({"export", key}), ExitOk) << err.str();
    const std::string exported = out.str();
    EXPECT_NE(exported.find("\"Server\"=\"mgmt.cafe.local\""), std::string::npos);
    EXPECT_NE(exported.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\QuayloRegTool\\Mervane\\Sub]"), std::string::npos);

    // Wipe the key, import the export, export again: the same text.
    ASSERT_EQ(registry->deleteKey(RegistryRoot::LocalMachine, "SOFTWARE\\QuayloRegTool", true), RegistryStatus::Ok);
    ASSERT_EQ(importDocument(*registry, parsed(exported), failedAt), RegistryStatus::Ok) << failedAt;
    ASSERT_EQ(run({"export", key}), ExitOk);
    EXPECT_EQ(out.str(), exported);
}

TEST_P(RegTool, ImportDeletesValuesAndKeys)
{
    std::string failedAt;
    ASSERT_EQ(importDocument(*registry, parsed(kSample), failedAt), RegistryStatus::Ok);
    const std::string removal = "Windows Registry Editor Version 5.00\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QuayloRegTool\\Mervane]\r\n"
                                "\"Server\"=-\r\n"
                                "\"NeverThere\"=-\r\n"
                                "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\QuayloRegTool\\Mervane\\Sub]\r\n";
    ASSERT_EQ(importDocument(*registry, parsed(removal), failedAt), RegistryStatus::Ok) << failedAt;
    EXPECT_EQ(run({"get", "HKLM\\SOFTWARE\\QuayloRegTool\\Mervane", "Server"}), ExitNotFound);
    EXPECT_EQ(run({"list", "HKLM\\SOFTWARE\\QuayloRegTool\\Mervane\\Sub"}), ExitNotFound);
    EXPECT_EQ(run({"get", "HKLM\\SOFTWARE\\QuayloRegTool\\Mervane", "FindServer"}), ExitOk);
}

TEST_P(RegTool, CommandsSetGetListAndDelete)
{
    const std::string key = "HKLM\\SOFTWARE\\QuayloRegTool\\Mervane";
    EXPECT_EQ(run({"set", key, "HotKey", "--dword", "0xC077"}), ExitOk) << err.str();
    EXPECT_EQ(run({"set", key, "Server", "--string", "mgmt local"}), ExitOk);
    EXPECT_EQ(run({"set", key, "Blob", "--binary", "0aff"}), ExitOk);
    EXPECT_EQ(run({"get", key, "hotkey"}), ExitOk);
    EXPECT_EQ(out.str(), "49271\n");
    EXPECT_EQ(run({"get", key, "Server"}), ExitOk);
    EXPECT_EQ(out.str(), "mgmt local\n");
    EXPECT_EQ(run({"list", key}), ExitOk);
    EXPECT_NE(out.str().find("    HotKey    REG_DWORD    49271\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("    Blob    REG_BINARY    0aff\n"), std::string::npos);
    EXPECT_EQ(run({"delete", key, "Server"}), ExitOk);
    EXPECT_EQ(run({"get", key, "Server"}), ExitNotFound);
    EXPECT_FALSE(err.str().empty());
}

TEST_P(RegTool, BadCommandsExitWithTwoAndSayWhy)
{
    const std::string key = "HKLM\\SOFTWARE\\QuayloRegTool\\Mervane";
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"list"},
        {"list", "HKEY_NOWHERE\\X"},
        {"set", key, "A", "--dword", "-1"},
        {"set", key, "A", "--dword", "4294967296"},
        {"set", key, "A", "--binary", "abc"},
        {"set", key, "A", "--float", "1"},
        {"frobnicate", key},
        {"import", "/nonexistent/file.reg"},
    };
    for (const auto &words : bad) {
        EXPECT_EQ(run(words), ExitUsage) << (words.empty() ? std::string("(none)") : words[0]);
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_EQ(run({"delete", "HKLM\\SOFTWARE\\QuayloRegTool\\Nowhere", "A"}), ExitNotFound);
    std::unique_ptr<RegistryKey> created;
    EXPECT_EQ(registry->openKey(RegistryRoot::LocalMachine, "SOFTWARE\\QuayloRegTool\\Nowhere", RegistryAccess::Read,
                                true, created),
              RegistryStatus::NotFound); // deleting from a missing key creates nothing
}

INSTANTIATE_TEST_SUITE_P(Stores, RegTool, testing::ValuesIn(registryStores()),
                         [](const testing::TestParamInfo<RegistryStore> &store) { return store.param.name; });
