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

} // namespace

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
