#include "core/CurrencyFormat.h"
#include "core/Md5.h"
#include "core/WildcardMatch.h"
#include "core/RecordIO.h"
#include "core/TextScrambler.h"
#include "core/Windows1252.h"

#include <gtest/gtest.h>

using namespace quaylo;

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0xA7], QChar(0x00A7));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // A character outside the 16-bit range is two UTF-16 units but one character: one '?'.
    EXPECT_EQ(toWindows1252(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
}

TEST(RecordIO, ShortStringsAreCutToCapacityAndReadSafely)
{
    RecordWriter out(12);
    out.putShortString(0, 5, QStringLiteral("K\u00F6nigsweg"));
    out.putInt32(8, -2);
    out.putInt32(10, 7); // would pass the end: ignored
    const QByteArray bytes = out.bytes();
    EXPECT_EQ(bytes.size(), 12);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes.mid(1, 5), QByteArray("K\xF6nig"));
    EXPECT_EQ(bytes.mid(6, 2), QByteArray(2, '\0'));
    // The capacity counts the characters that leave the terminal, after the conversion.
    RecordWriter emoji(6);
    emoji.putShortString(0, 5, QStringLiteral("\U0001F600\U0001F600abcd"));
    EXPECT_EQ(emoji.bytes().mid(0, 6), QByteArray("\x05??abc"));

    const RecordReader in(bytes);
    EXPECT_EQ(in.shortStringAt(0, 5), QStringLiteral("K\u00F6nig"));
    EXPECT_EQ(in.int32At(8), -2);
    EXPECT_EQ(in.int32At(10), 0); // beyond the end reads as zero

    QByteArray lying(4, '\0');
    lying[0] = static_cast<char>(200); // length byte above capacity and beyond the data
    lying[1] = 'a';
    lying[2] = 'b';
    lying[3] = 'c';
    EXPECT_EQ(RecordReader(lying).shortStringAt(0, 2), QStringLiteral("ab"));
    EXPECT_EQ(RecordReader(lying).shortStringAt(0, 50), QStringLiteral("abc"));
    EXPECT_EQ(RecordReader(lying).shortStringAt(9, 50), QString());
}

TEST(Md5, WritesThirtyTwoLowerCaseDigits)
{
    EXPECT_EQ(md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(CurrencyMask, PlacesTheSymbolAndTheDecimals)
{
    struct Case
    {
        const char16_t *symbol;
        int digits;
        int placement;
        const char16_t *mask;
    };
    const Case cases[] = {
        {u"\u20AC", 2, 0, u"\u20AC 0.00"},
        {u"\u20AC", 2, 1, u"0.00 \u20AC"},
        {u"$", 1, 2, u"$0.0"},
        {u"EUR", 3, 3, u"0.000EUR"},
        {u"$", 0, 2, u"$0"},
        {u"$", -1, 1, u"0 $"},
        {u"$", 2, 7, u"0.00"},
        {u"Fr.", 2, 0, u"\"Fr.\" 0.00"}, // a symbol with mask characters is quoted
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildCurrencyMask(QString::fromUtf16(c.symbol), c.digits, c.placement), QString::fromUtf16(c.mask));
}

TEST(CurrencyMask, FormatsAmountsWithTheDecimalSeparator)
{
    struct Case
    {
        std::int64_t raw;
        const char16_t *mask;
        char16_t separator;
        const char16_t *expected;
    };
    const Case cases[] = {
        {25000, u"0.00 \u20AC", u',', u"2,50 \u20AC"},
        {25000, u"\u20AC 0.00", u'.', u"\u20AC 2.50"},
        {125, u"0.00", u'.', u"0.01"},     // 0.0125 rounds half away from zero
        {-125, u"0.00", u'.', u"-0.01"},
        {-10, u"0.00", u'.', u"0.00"},     // no minus on a zero
        {123456789, u"0", u'.', u"12346"},
        {50000, u"0.0000", u'.', u"5.0000"},
        {50000, u"0.000000", u'.', u"5.000000"},
        {12345678900, u"#,##0.00", u'.', u"1,234,567.89"},
        {25000, u"\"Fr.\" 0.00", u'.', u"Fr. 2.50"},
        {25000, u"", u'.', u"3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatAmount(Currency::fromRaw(c.raw), QString::fromUtf16(c.mask), QChar(c.separator)),
                  QString::fromUtf16(c.expected));
}

TEST(TextScrambler, KnownAnswerAndRoundTrip)
{
    // Seed 0: the first draw is (1 * 90) >> 32 = 0, the second (134775814 * 90) >> 32 = 2.
    EXPECT_EQ(scrambleText("AA", 0, ScrambleDirection::Encode), QByteArray("AC"));
    EXPECT_EQ(scrambleText("AC", 0, ScrambleDirection::Decode), QByteArray("AA"));

    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    for (const std::uint32_t seed : {0U, 1U, 0x5A3C96E1U, 0xFFFFFFFFU}) {
        const QByteArray scrambled = scrambleText(all, seed, ScrambleDirection::Encode);
        ASSERT_EQ(scrambled.size(), all.size());
        for (int i = 0; i < 256; ++i) {
            const auto c = static_cast<unsigned char>(scrambled[i]);
            if (i < 32 || i > 122) {
                EXPECT_EQ(scrambled[i], all[i]) << i;
            } else {
                EXPECT_TRUE(c >= 32 && c <= 122) << i;
            }
        }
        EXPECT_EQ(scrambleText(scrambled, seed, ScrambleDirection::Decode), all);
    }
}

TEST(Md5, ThePasswordCheckTrimsBothSidesAndComparesExactly)
{
    const QString digest = md5Hex(QStringLiteral("geheim"));
    EXPECT_TRUE(passwordMatchesDigest(QStringLiteral("  geheim "), QStringLiteral(" ") + digest + QStringLiteral("\t")));
    EXPECT_FALSE(passwordMatchesDigest(QStringLiteral("Geheim"), digest));
    EXPECT_FALSE(passwordMatchesDigest(QStringLiteral("geheim"), digest.toUpper()));
    EXPECT_FALSE(passwordMatchesDigest(QString(), QString())); // no digest stored: nothing opens it
    // Characters the code page cannot hold would all hash as '?': refused, not matched.
    const QString questionMarks = md5Hex(QStringLiteral("??"));
    EXPECT_TRUE(passwordMatchesDigest(QStringLiteral("??"), questionMarks));
    EXPECT_FALSE(passwordMatchesDigest(QStringLiteral("\u0416\u0416"), questionMarks));
    EXPECT_TRUE(passwordMatchesDigest(QStringLiteral("M\u00fcller\u20ac"), md5Hex(QStringLiteral("M\u00fcller\u20ac"))));
}

TEST(WildcardMatch, TheWindowRulesPatterns)
{
    struct Case
    {
        const char *pattern;
        const char *value;
        bool matches;
    };
    const Case cases[] = {
        {"TASKMGR.EXE", "taskmgr.exe", true},
        {"TASKMGR.EXE", "xtaskmgr.exe", false},
        {"taskmgr.exe", "taskmgrXexe", false}, // the dot stands for itself
        {"*", "anything at all", true},
        {"*", "", true},
        {"", "", true},
        {"", "x", false},
        {"  ", "   ", true}, // both trimmed
        {" notepad.exe ", "NOTEPAD.EXE", true},
        {"*Editor*", "Unbenannt - Editor", true},
        {"*Editor", "Editor - Unbenannt", false},
        {"AB", "ABAB", true}, // every occurrence taken out: nothing left
        {"AB", "ABA", false},
        {"a+b", "A+B", true},
        {"(x)[y]{z}|?^$\\", "(X)[Y]{Z}|?^$\\", true},
        {"(x)", "x", false},
        {"f*.exe", "firefox-esr.exe", true},
        {"f*.exe", "firefox-esr", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), c.matches)
            << '"' << c.pattern << "\" against \"" << c.value << '"';
    }
}
