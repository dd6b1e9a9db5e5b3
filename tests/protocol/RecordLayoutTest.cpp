// Every wire record against its layout table: each field holds a value of its own, and the bytes
// expected are written out at the table's offsets (little-endian, ShortString as length byte and
// text, all else zero). Moving any field, in one direction or in both, breaks a row.

#include "protocol/ExchangeRecords.h"
#include "protocol/LocalLinkRecords.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

struct Piece
{
    qsizetype offset;
    const char *hex;
};

QByteArray golden(qsizetype size, std::initializer_list<Piece> pieces)
{
    QByteArray bytes(size, '\0');
    for (const Piece &piece : pieces) {
        const QByteArray value = QByteArray::fromHex(piece.hex);
        bytes.replace(piece.offset, value.size(), value);
    }
    return bytes;
}

Currency raw(std::int64_t value)
{
    return Currency::fromRaw(value);
}

// Values whose bytes are easy to write by hand.
constexpr const char *k1_5 = "000000000000F83F";    // 1.5
constexpr const char *k2_0 = "0000000000000040";    // 2.0
constexpr const char *k0_5 = "000000000000E03F";    // 0.5
constexpr const char *k0_0625 = "000000000000B03F"; // 0.0625, 90 minutes
constexpr const char *kInt01020304 = "04030201";

template <typename Record>
void expectLayout(const char *name, const Record &record, const QByteArray &expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(expected.size(), Record::Size);
    EXPECT_EQ(encodeRecord(record).toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(decodeRecord<Record>(expected) == record) << "decoding the layout's bytes gives other values";
}

} // namespace

TEST(RecordLayout, ExchangeRecordsMatchTheirTablesByteForByte)
{
    expectLayout("TSessionCostRec",
                 TSessionCostRec{1.5, raw(0x0101), true, 0.0625, raw(0x0202), raw(0x0303), true, raw(0x0404)},
                 golden(64, {{0, k1_5}, {8, "0101000000000000"}, {16, "01"}, {24, k0_0625}, {32, "0202000000000000"},
                             {40, "0303000000000000"}, {48, "01"}, {56, "0404000000000000"}}));
    expectLayout("TSessionInfoRec",
                 TSessionInfoRec{QStringLiteral("Ann"), 2.0, 0.0625, true, 0.5, raw(0x0101), raw(0x0202), raw(0x0303),
                                 raw(0x0404), raw(0x0505)},
                 golden(144, {{0, "03416E6E"}, {56, k2_0}, {64, k0_0625}, {72, "01"}, {80, k0_5}, {88, "0101000000000000"},
                              {96, "0202000000000000"}, {120, "0303000000000000"}, {128, "0404000000000000"},
                              {136, "0505000000000000"}}));
    expectLayout("TUserRec",
                 TUserRec{QStringLiteral("u"), QStringLiteral("f"), QStringLiteral("l"), 2.0, QStringLiteral("a"),
                          QStringLiteral("z"), QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("m"),
                          QStringLiteral("w"), true},
                 golden(728, {{0, "0175"}, {51, "0166"}, {102, "016C"}, {160, k2_0}, {168, "0161"}, {419, "017A"},
                              {470, "0163"}, {521, "0170"}, {572, "016D"}, {673, "0177"}, {724, "01"}}));
    expectLayout("TLoginRec", TLoginRec{QStringLiteral("u"), QStringLiteral("w")}, golden(102, {{0, "0175"}, {51, "0177"}}));
    expectLayout("TMessageRec", TMessageRec{QStringLiteral("R"), QStringLiteral("Hi")},
                 golden(342, {{52, "0152"}, {91, "024869"}}));
    expectLayout("TRegistrationRec", TRegistrationRec{QStringLiteral("N"), ttPrepaidPinKiosk, QStringLiteral("G")},
                 golden(141, {{0, "014E"}, {101, "01"}, {102, "0147"}}));
    expectLayout("TCheckUserData", TCheckUserData{QStringLiteral("u"), QStringLiteral("w"), raw(0x0101)},
                 golden(112, {{0, "0175"}, {51, "0177"}, {104, "0101000000000000"}}));
    expectLayout("TUserCodeCreditRec", TUserCodeCreditRec{QStringLiteral("C"), QStringLiteral("u"), QStringLiteral("w")},
                 golden(153, {{0, "0143"}, {51, "0175"}, {102, "0177"}}));
    expectLayout("TAcceptCreditRec", TAcceptCreditRec{ptMachineCash, raw(0x0101)},
                 golden(16, {{0, "03"}, {8, "0101000000000000"}}));
    expectLayout("TQuayloCode", TQuayloCode{QStringLiteral("C"), raw(0x0101)}, golden(64, {{0, "0143"}, {56, "0101000000000000"}}));
    expectLayout("TSaleRec",
                 TSaleRec{1.5, QStringLiteral("W"), wtPrint, ptCode, 0x01020304, 7, raw(0x0101), raw(0x0202), raw(0x0303)},
                 golden(144, {{0, k1_5}, {8, "0157"}, {109, "02"}, {110, "04"}, {112, kInt01020304}, {116, "07000000"},
                              {120, "0101000000000000"}, {128, "0202000000000000"}, {136, "0303000000000000"}}));
    expectLayout("TOrderRec", TOrderRec{0x01020304, 7, raw(0x0101), QStringLiteral("P"), raw(0x0202)},
                 golden(128, {{0, kInt01020304}, {4, "07000000"}, {8, "0101000000000000"}, {16, "0150"},
                              {120, "0202000000000000"}}));
    expectLayout("TProductRec",
                 TProductRec{0x01020304, QStringLiteral("P"), QStringLiteral("G"), raw(0x0101), raw(0x0202), 7, 9,
                             raw(0x0303), true},
                 golden(248, {{0, kInt01020304}, {4, "0150"}, {105, "0147"}, {208, "0101000000000000"},
                              {216, "0202000000000000"}, {224, "07000000"}, {228, "09000000"}, {232, "0303000000000000"},
                              {240, "01"}}));
    expectLayout("TClientRec", TClientRec{QStringLiteral("N"), QStringLiteral("I")}, golden(140, {{0, "014E"}, {101, "0149"}}));
    expectLayout("TAppName", TAppName{QStringLiteral("A")}, golden(101, {{0, "0141"}}));
    expectLayout("TFlatPricingRec", TFlatPricingRec{QStringLiteral("I"), QStringLiteral("N"), raw(0x0101), 3600},
                 golden(376, {{0, "0149"}, {101, "014E"}, {360, "0101000000000000"}, {368, "100E0000"}}));
    // A past session stays the bytes it came as.
    expectLayout("TLogHistoryRec", TLogHistoryRec{golden(56, {{0, "01"}, {55, "FF"}})},
                 golden(56, {{0, "01"}, {55, "FF"}}));

    // The plain values: a code as ShortString[50], an amount as a Currency.
    EXPECT_EQ(encodeCode(QStringLiteral("C")).toHex(), golden(51, {{0, "0143"}}).toHex());
    EXPECT_EQ(encodeAmount(raw(0x0101)).toHex(), golden(8, {{0, "0101000000000000"}}).toHex());
}

TEST(RecordLayout, LocalLinkRecordsMatchTheirTablesByteForByte)
{
    expectLayout("TCtrlAltDelRec", TCtrlAltDelRec{0x01020304, true}, golden(8, {{0, kInt01020304}, {4, "01"}}));
    expectLayout("TSysSecurityRec",
                 TSysSecurityRec{0x01020304, 7, 9, QStringLiteral("S"), QStringLiteral("X"), true, 2},
                 golden(376, {{0, kInt01020304}, {4, "07000000"}, {8, "09000000"}, {12, "0153"}, {113, "0158"},
                              {369, "01"}, {372, "02000000"}}));
    expectLayout("TPrintCommandRec",
                 TPrintCommandRec{0x01020304, QStringLiteral("P"), QStringLiteral("U"), 7, pcDelete},
                 golden(524, {{0, kInt01020304}, {4, "0150"}, {260, "0155"}, {516, "07000000"}, {520, "03000000"}}));
    EXPECT_EQ(encodeServerAddress(QStringLiteral("h")).toHex(), golden(256, {{0, "0168"}}).toHex());
    EXPECT_EQ(decodeServerAddress(golden(256, {{0, "0168"}})), QStringLiteral("h"));
}
