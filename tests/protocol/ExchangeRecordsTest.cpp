#include "core/RecordIO.h"
#include "protocol/ExchangeRecords.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace quaylo;

namespace {
Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

template <typename Record>
void expectRoundTrip(const Record &rec)
{
    const QByteArray bytes = encodeRecord(rec);
    ASSERT_EQ(bytes.size(), Record::Size);
    EXPECT_EQ(decodeRecord<Record>(bytes), rec);
}
} // namespace

TEST(ExchangeRecords, FieldsLieAtTheirOffsets)
{
    TSessionCostRec cost{1.5, money(11), true, 0.25, money(22), money(33), true, money(44)};
    const QByteArray cBytes = encodeRecord(cost);
    RecordReader c(cBytes);
    EXPECT_DOUBLE_EQ(c.doubleAt(0), 1.5);
    EXPECT_EQ(c.int64At(8), 11);
    EXPECT_EQ(c.byteAt(16), 1);
    EXPECT_DOUBLE_EQ(c.doubleAt(24), 0.25);
    EXPECT_EQ(c.int64At(32), 22);
    EXPECT_EQ(c.int64At(40), 33);
    EXPECT_EQ(c.byteAt(48), 1);
    EXPECT_EQ(c.int64At(56), 44);
    expectRoundTrip(cost);

    TSessionInfoRec info{QStringLiteral("code123"), 2.0, 0.5, true, 0.125, money(1), money(2), money(3), money(4), money(5)};
    const QByteArray iBytes = encodeRecord(info);
    RecordReader i(iBytes);
    EXPECT_EQ(i.shortStringAt(0, 50), QStringLiteral("code123"));
    EXPECT_DOUBLE_EQ(i.doubleAt(56), 2.0);
    EXPECT_DOUBLE_EQ(i.doubleAt(64), 0.5);
    EXPECT_EQ(i.byteAt(72), 1);
    EXPECT_DOUBLE_EQ(i.doubleAt(80), 0.125);
    EXPECT_EQ(i.int64At(88), 1);
    EXPECT_EQ(i.int64At(96), 2);
    EXPECT_EQ(i.int64At(120), 3);
    EXPECT_EQ(i.int64At(128), 4);
    EXPECT_EQ(i.int64At(136), 5);
    expectRoundTrip(info);

    TUserRec user;
    user.UserName = QStringLiteral("u");
    user.FirstName = QStringLiteral("f");
    user.LastName = QStringLiteral("l");
    user.Birthday = 30000;
    user.Adress = QStringLiteral("a");
    user.Zip = QStringLiteral("z");
    user.City = QStringLiteral("c");
    user.Phone = QStringLiteral("p");
    user.Mail = QStringLiteral("m");
    user.Password = QStringLiteral("pw");
    user.ChangePassword = true;
    const QByteArray uBytes = encodeRecord(user);
    RecordReader u(uBytes);
    const std::pair<qsizetype, const char *> texts[] = {{0, "u"},   {51, "f"},  {102, "l"}, {168, "a"}, {419, "z"},
                                                        {470, "c"}, {521, "p"}, {572, "m"}, {673, "pw"}};
    for (const auto &[offset, text] : texts)
        EXPECT_EQ(u.shortStringAt(offset, 1), QString::fromLatin1(text).left(1)) << offset;
    EXPECT_DOUBLE_EQ(u.doubleAt(160), 30000);
    EXPECT_EQ(u.byteAt(724), 1);
    expectRoundTrip(user);

    TSaleRec sale{4.0, QStringLiteral("Print"), wtPrint, ptMachineCash, 7, 3, money(190000), money(1500), money(1400)};
    const QByteArray sBytes = encodeRecord(sale);
    RecordReader s(sBytes);
    EXPECT_EQ(s.shortStringAt(8, 100), QStringLiteral("Print"));
    EXPECT_EQ(s.byteAt(109), wtPrint);
    EXPECT_EQ(s.byteAt(110), ptMachineCash);
    EXPECT_EQ(s.int32At(112), 7);
    EXPECT_EQ(s.int32At(116), 3);
    EXPECT_EQ(s.int64At(120), 190000);
    EXPECT_EQ(s.int64At(128), 1500);
    EXPECT_EQ(s.int64At(136), 1400);
    expectRoundTrip(sale);

    TProductRec product{9, QStringLiteral("Cola"), QStringLiteral("Drinks"), money(15000), money(5000), 12, 3, money(190000), true};
    const QByteArray pBytes = encodeRecord(product);
    RecordReader p(pBytes);
    EXPECT_EQ(p.shortStringAt(4, 100), QStringLiteral("Cola"));
    EXPECT_EQ(p.shortStringAt(105, 100), QStringLiteral("Drinks"));
    EXPECT_EQ(p.int64At(208), 15000);
    EXPECT_EQ(p.int32At(228), 3);
    EXPECT_EQ(p.int64At(232), 190000);
    EXPECT_EQ(p.byteAt(240), 1);
    expectRoundTrip(product);

    TOrderRec order{9, 2, money(15000), QStringLiteral("Cola"), money(190000)};
    const QByteArray oBytes = encodeRecord(order);
    RecordReader o(oBytes);
    EXPECT_EQ(o.int32At(4), 2);
    EXPECT_EQ(o.shortStringAt(16, 100), QStringLiteral("Cola"));
    EXPECT_EQ(o.int64At(120), 190000);
    expectRoundTrip(order);

    TMessageRec message{QStringLiteral("{STAFF}"), QStringLiteral("Hello")};
    const QByteArray mBytes = encodeRecord(message);
    RecordReader m(mBytes);
    EXPECT_EQ(m.shortStringAt(52, 38), QStringLiteral("{STAFF}"));
    EXPECT_EQ(m.shortStringAt(91, 250), QStringLiteral("Hello"));
    expectRoundTrip(message);

    TRegistrationRec registration{QStringLiteral("PC1"), ttPrepaidPinKiosk, QStringLiteral("{G}")};
    const QByteArray rBytes = encodeRecord(registration);
    RecordReader r(rBytes);
    EXPECT_EQ(r.byteAt(101), ttPrepaidPinKiosk);
    EXPECT_EQ(r.shortStringAt(102, 38), QStringLiteral("{G}"));
    expectRoundTrip(registration);

    TCheckUserData check{QStringLiteral("bob"), QStringLiteral("pw"), money(77)};
    EXPECT_EQ(RecordReader(QByteArrayView(encodeRecord(check))).int64At(104), 77);
    expectRoundTrip(check);

    TAcceptCreditRec accepted{ptMachineCash, money(25000)};
    EXPECT_EQ(RecordReader(QByteArrayView(encodeRecord(accepted))).int64At(8), 25000);
    expectRoundTrip(accepted);

    TQuayloCode code{QStringLiteral("AB12CD34EF"), money(25000)};
    EXPECT_EQ(RecordReader(QByteArrayView(encodeRecord(code))).int64At(56), 25000);
    expectRoundTrip(code);

    TFlatPricingRec flat{QStringLiteral("id"), QStringLiteral("Day"), money(50000), 86400};
    const QByteArray fBytes = encodeRecord(flat);
    RecordReader f(fBytes);
    EXPECT_EQ(f.shortStringAt(101, 255), QStringLiteral("Day"));
    EXPECT_EQ(f.int64At(360), 50000);
    EXPECT_EQ(f.int32At(368), 86400);
    expectRoundTrip(flat);

    expectRoundTrip(TLoginRec{QStringLiteral("bob"), QStringLiteral("secret")});
    expectRoundTrip(TUserCodeCreditRec{QStringLiteral("CODE"), QStringLiteral("bob"), QString()});
    expectRoundTrip(TClientRec{QStringLiteral("PC2"), QStringLiteral("{ID}")});
    expectRoundTrip(TAppName{QStringLiteral("Browser")});
    expectRoundTrip(TLogHistoryRec{QByteArray(56, '\x05')});
}

TEST(ExchangeRecords, TextsAreCutToTheirCapacityAndUnsetFieldsAreZero)
{
    TUserRec user;
    user.UserName = QString(60, u'n');
    const QByteArray bytes = encodeRecord(user);
    EXPECT_EQ(bytes[0], 50);
    EXPECT_EQ(decodeRecord<TUserRec>(bytes).UserName, QString(50, u'n'));
    // Built without the password fields: no password, no change flag.
    EXPECT_EQ(bytes[673], 0);
    EXPECT_EQ(bytes[724], 0);
    EXPECT_EQ(bytes.count('\0'), bytes.size() - 51);
}

TEST(ExchangeRecords, ListsIgnoreBytesThatMakeNoWholeElement)
{
    TProductList products{TProductRec{1, QStringLiteral("a")}, TProductRec{2, QStringLiteral("b")}};
    QByteArray payload = encodeList(products);
    EXPECT_EQ(payload.size(), 496);
    payload.append(4, '\x7F');
    EXPECT_EQ(decodeList<TProductRec>(payload), products);
    EXPECT_TRUE(decodeList<TSaleRec>({}).isEmpty());
    EXPECT_EQ(decodeList<TSaleRec>(QByteArray(143, 'x')).size(), 0);
}

TEST(ExchangeRecords, ShortPayloadsAreRefusedAndAnyBytesDecodeSafely)
{
    EXPECT_FALSE(decodePayload<TSessionCostRec>(QByteArray(63, '\0')));
    EXPECT_TRUE(decodePayload<TSessionCostRec>(QByteArray(70, '\0')));
    EXPECT_FALSE(decodeCode(QByteArray(50, '\0')));
    EXPECT_FALSE(decodeAmount(QByteArray(7, '\0')));
    EXPECT_EQ(decodeAmount(encodeAmount(money(-5))), money(-5));
    EXPECT_EQ(decodeCode(encodeCode(QStringLiteral("X1"))), QStringLiteral("X1"));

    QRandomGenerator random(42);
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(static_cast<qsizetype>(random.bounded(800)), Qt::Uninitialized);
        for (char &b : noise)
            b = static_cast<char>(random.bounded(256));
        // Decoding garbage of any length must neither crash nor read out of bounds.
        decodeRecord<TUserRec>(noise);
        decodeRecord<TSessionInfoRec>(noise);
        decodeRecord<TFlatPricingRec>(noise);
        decodeRecord<TLogHistoryRec>(noise);
        decodeList<TSaleRec>(noise);
        const TMessageRec message = decodeRecord<TMessageRec>(noise);
        EXPECT_LE(message.Text.size(), 250);
    }
}
