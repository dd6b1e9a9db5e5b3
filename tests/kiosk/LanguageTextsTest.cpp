#include "kiosk/IniFile.h"
#include "kiosk/LanguageTexts.h"

#include "support/BusRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quaylo;

namespace {

class LanguageTextsTest : public testing::Test
{
protected:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(LanguageTextsTest, ValuesFollowTheInitialisationFileRules)
{
    write(QStringLiteral("English"), "; comment\r\n"
                                     "[1]\r\n"
                                     "1=Logout\r\n"
                                     "[3]\r\n"
                                     "  2  =   Create code   \r\n"
                                     "3=\"  quoted  \"\r\n"
                                     "4='single'\r\n"
                                     "5=Two~n~lines\r\n"
                                     "6=\"unbalanced\r\n"
                                     "7=a=b\r\n"
                                     "2=second wins nothing\r\n"
                                     "[3]\r\n"
                                     "8=in a second section of the same name\r\n");
    LanguageTexts texts(dir.path());
    struct Case
    {
        int section;
        int key;
        const char *expected;
    };
    const Case cases[] = {
        {1, 1, "Logout"},
        {3, 2, "Create code"},
        {3, 3, "  quoted  "},
        {3, 4, "single"},
        {3, 5, "Two\r\nlines"},
        {3, 6, "\"unbalanced"},
        {3, 7, "a=b"},
        {3, 8, ""},  // only the first section of a name is read
        {9, 1, ""},  // no such section
        {1, 99, ""}, // no such key
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts.GetLanguageText(c.section, c.key), QString::fromLatin1(c.expected)) << c.section << "/" << c.key;
}

TEST_F(LanguageTextsTest, NamesMatchWithoutLetterCaseAndTextsAreWindows1252)
{
    write(QStringLiteral("Deutsch"), "[Three]\r\nKEY=Gr\xFC\xDF" "e \x80\r\n");
    EXPECT_EQ(readIniValue(QDir(dir.path()).filePath(QStringLiteral("Deutsch")), QStringLiteral("three"), QStringLiteral("key")),
              QStringLiteral("Gr\u00FC\u00DFe \u20AC"));
    write(QStringLiteral("Utf8"), "\xEF\xBB\xBF[1]\r\n1=\xE2\x82\xAC\r\n");
    EXPECT_EQ(readIniValue(QDir(dir.path()).filePath(QStringLiteral("Utf8")), QStringLiteral("1"), QStringLiteral("1")),
              QStringLiteral("\u20AC"));
    EXPECT_FALSE(readIniValue(QDir(dir.path()).filePath(QStringLiteral("Missing")), QStringLiteral("1"), QStringLiteral("1")));
}

TEST_F(LanguageTextsTest, AMissingLanguageFileEmptiesEveryTextWithoutFallback)
{
    write(QStringLiteral("English"), "[1]\r\n1=Logout\r\n");
    write(QStringLiteral("Klingon.ico"), "icon");
    LanguageTexts texts(dir.path());
    EXPECT_EQ(texts.GetLanguageText(1, 1), QStringLiteral("Logout"));
    texts.SetLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(texts.GetLanguageText(1, 1), QString());
    texts.SetLanguage(QStringLiteral("../English")); // names select files inside the folder only
    EXPECT_EQ(texts.GetLanguageText(1, 1), QString());
}

TEST_F(LanguageTextsTest, EveryLookupReadsTheFileAnew)
{
    write(QStringLiteral("English"), "[1]\r\n1=Old\r\n");
    LanguageTexts texts(dir.path());
    EXPECT_EQ(texts.GetLanguageText(1, 1), QStringLiteral("Old"));
    write(QStringLiteral("English"), "[1]\r\n1=New\r\n");
    EXPECT_EQ(texts.GetLanguageText(1, 1), QStringLiteral("New"));
}

TEST_F(LanguageTextsTest, ChangesAreAnnouncedOnTheBus)
{
    LanguageTexts texts(dir.path());
    BusRecorder bus;
    EXPECT_EQ(texts.CurrentLanguage(), QStringLiteral("English"));
    texts.SetLanguage(QStringLiteral("English")); // the current name: nothing
    EXPECT_EQ(bus.count(bus::LanguageChanged), 0U);
    texts.SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(bus.count(bus::LanguageChanged), 1U);
    texts.SetLanguage(QStringLiteral("   ")); // blank: English, always announced
    texts.SetLanguage(QString());
    EXPECT_EQ(bus.count(bus::LanguageChanged), 3U);
    EXPECT_EQ(texts.CurrentLanguage(), QStringLiteral("English"));
}

TEST_F(LanguageTextsTest, FlagFilesNameTheLanguagesOnOffer)
{
    for (const char *name : {"English.ico", "Deutsch.ico", "Fran\xC3\xA7" "ais.ico", "Deutsch.old.ico", "readme.txt", ".ico"})
        write(QString::fromUtf8(name), "x");
    LanguageTexts texts(dir.path());
    EXPECT_EQ(texts.AvailableLanguages(), (QStringList{QString(), QStringLiteral("Deutsch"), QStringLiteral("English"),
                                                       QStringLiteral("Fran\u00E7ais")}));
    EXPECT_EQ(texts.FlagFile(QStringLiteral("Deutsch")), QDir(dir.path()).filePath(QStringLiteral("Deutsch.ico")));
}

TEST(ShippedLanguages, EveryLanguageHasEveryTextOfEveryWindow)
{
    LanguageTexts texts(QStringLiteral(QUAYLO_LANGUAGES_DIR));
    const QStringList languages = texts.AvailableLanguages();
    EXPECT_EQ(languages, (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Español"),
                                      QStringLiteral("Français")}));
    // The keys the windows read, section by section.
    const std::vector<std::pair<int, std::vector<int>>> keys = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, {12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27}},
        {4, {1, 2, 3, 4, 5, 6, 7}},
        {5, {1, 2, 3, 4}},
        {6, {1, 2, 3, 4, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17}},
        {7, {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, {1, 2, 3, 4, 5, 6}},
        {9, {1, 2, 3, 5, 6, 7, 8, 9, 10}},
        {10, {1, 3, 4, 5, 6, 7}},
        {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17}},
    };
    for (const QString &language : languages) {
        texts.SetLanguage(language);
        EXPECT_TRUE(QFile::exists(texts.FlagFile(language)));
        for (const auto &[section, sectionKeys] : keys) {
            for (const int key : sectionKeys)
                EXPECT_FALSE(texts.GetLanguageText(section, key).trimmed().isEmpty())
                    << language.toStdString() << " " << section << "/" << key;
        }
    }
    texts.SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(texts.GetLanguageText(3, 14), QStringLiteral("Dieser Terminal ist vorübergehend \r\nausser Betrieb"));
}
