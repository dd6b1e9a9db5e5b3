// The JSON views and the simulator's staff commands come from the records' one field list: a
// record written out as its JSON view's keys and values reads back as the same record, and the
// view's format holds what tools and logs read.

#include "FieldsReader.h"
#include "protocol/RecordJson.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

// Raw values count ten-thousandths of the currency unit, so money(25000) is the amount the view
// shows as "2.50".
Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

// What a member of staff would type for each key of the view.
sim::Fields staffFieldsOf(const QJsonObject &view)
{
    sim::Fields given;
    // A JSON string is taken as it stands, while numbers and flags go through QVariant and become
    // text such as 7 or true.
    for (auto it = view.begin(); it != view.end(); ++it)
        given.insert(it.key(), it.value().isString() ? it.value().toString() : it.value().toVariant().toString());
    return given;
}

// Takes the record to JSON, on to typed fields and back to a record, then compares the two with
// the record's own operator==. A value the view leaves out cannot come back, so the records passed
// in must keep such fields at their defaults.
template <typename Record>
void expectStaffKeysReadTheView(const char *name, const Record &record)
{
    // Every record type would fail on the same line of this template; the trace tells which one it
    // was.
    SCOPED_TRACE(name);
    EXPECT_TRUE(sim::recordFrom<Record>(staffFieldsOf(json::toJson(record))) == record);
}

} // namespace

TEST(RecordViews, StaffCommandsTakeTheKeysAndValuesOfTheJsonView)
{
    // Moments on whole seconds and durations in whole seconds, as the view shows them.
    expectStaffKeysReadTheView("TSessionCostRec", TSessionCostRec{46000.5, money(50000), true, 0.0625, money(12500),
                                                                  money(37500), true, money(90000)});
    // The fractions are parts of a day that come to whole seconds: 46000.25 is 06:00, and 0.0625
    // is 5400 seconds.
    expectStaffKeysReadTheView("TSessionInfoRec", TSessionInfoRec{QStringLiteral("ABC123"), 46000.25, 0.0625, true, 0.5,
                                                                  money(1), money(2), money(3), money(4), money(5)});
    // The password, the empty string before the last flag, stays empty because the view tells only
    // whether one is set.
    expectStaffKeysReadTheView("TUserRec",
                               TUserRec{QStringLiteral("bob"), QStringLiteral("Bob"), QStringLiteral("Bauer"), 30000.0,
                                        QStringLiteral("Hauptstr. 1"), QStringLiteral("53111"), QStringLiteral("Bonn"),
                                        QStringLiteral("0228"), QStringLiteral("b@x.de"), QString(), true});
    expectStaffKeysReadTheView("TCheckUserData", TCheckUserData{QStringLiteral("bob"), QString(), money(70000)});
    expectStaffKeysReadTheView("TQuayloCode", TQuayloCode{QStringLiteral("ABCD2345XY"), money(25000)});
    expectStaffKeysReadTheView("TSaleRec", TSaleRec{46000.75, QStringLiteral("Print"), wtPrint, ptMachineCash, 7, 2,
                                                    money(190000), money(4000), money(4000)});
    expectStaffKeysReadTheView("TProductRec", TProductRec{1, QStringLiteral("Cola"), QStringLiteral("Drinks"),
                                                          money(15000), money(5000), 12, 3, money(190000), true});
    expectStaffKeysReadTheView("TClientRec", TClientRec{QStringLiteral("PC1"), QStringLiteral("{X}")});
    expectStaffKeysReadTheView("TFlatPricingRec",
                               TFlatPricingRec{QStringLiteral("day"), QStringLiteral("Day pass"), money(50000), 86400});
}

TEST(RecordViews, TheViewShowsEachKindOfFieldInItsFormAndNoSecret)
{
    const QJsonObject user =
        json::toJson(TUserRec{QStringLiteral("bob"), {}, {}, 2.5, {}, {}, {}, {}, {}, QStringLiteral("pw"), true});
    EXPECT_EQ(user.value(QStringLiteral("userName")), QStringLiteral("bob"));
    // Days count from 30 December 1899, so 2.5 is noon on 1 January 1900.
    EXPECT_EQ(user.value(QStringLiteral("birthday")), QStringLiteral("1900-01-01T12:00:00.000"));
    // The password itself must stay out of the view; this flag is its only trace there.
    EXPECT_EQ(user.value(QStringLiteral("passwordSet")), true);
    EXPECT_FALSE(user.contains(QStringLiteral("password")));
    EXPECT_EQ(user.value(QStringLiteral("changePassword")), true);

    const QJsonObject cost = json::toJson(TSessionCostRec{0, money(25000), false, 0.0625});
    // 0.0625 of a day is 0.0625 * 86400 = 5400 seconds.
    EXPECT_EQ(cost.value(QStringLiteral("timeSeconds")), 5400);
    EXPECT_EQ(cost.value(QStringLiteral("startCredit")), QStringLiteral("2.50"));

    const QJsonObject sale = json::toJson(TSaleRec{0, {}, wtPrint, ptMachineCash, 7});
    // Enumerations show as their names, while plain numbers such as the ware id stay numbers.
    EXPECT_EQ(sale.value(QStringLiteral("payType")), QStringLiteral("ptMachineCash"));
    EXPECT_EQ(sale.value(QStringLiteral("wareId")), 7);

    // Raw bytes show as lower-case hex with two digits a byte, so 01 keeps its leading zero.
    EXPECT_EQ(json::toJson(TLogHistoryRec{QByteArray("\x01\xAB", 2)}).value(QStringLiteral("raw")),
              QStringLiteral("01ab"));
}
