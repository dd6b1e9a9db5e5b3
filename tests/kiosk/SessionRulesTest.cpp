#include "kiosk/SessionRules.h"

#include <gtest/gtest.h>

using namespace quaylo;

TEST(SessionRules, TheBarsControlsFollowTheFlagsTheSessionKindAndTheLink)
{
    TTerminalPageSkin all;
    all.ShowLogoutButton = all.ShowMessageButton = all.ShowOrderButton = all.ShowLanguageBox = all.ShowAddCreditButton =
        all.ShowSessionInfoButton = all.ShowEditUserDataButton = all.ShowSessionCostInfo = true;
    const TTerminalPageSkin none;
    using C = SessionBarControls;
    struct Case
    {
        const TTerminalPageSkin *skin;
        TSessionType session;
        bool online;
        C expected;
    };
    const Case cases[] = {
        // every flag set: the kind decides top-up and account
        {&all, stPrepaid, true, C{true, true, true, true, true, true, true, false, true}},
        {&all, stUser, true, C{true, true, true, true, true, true, true, true, true}},
        {&all, stCode, true, C{true, true, true, true, true, true, true, false, true}},
        {&all, stPostpaid, true, C{true, true, true, true, true, false, true, false, true}},
        {&all, stGuest, true, C{true, true, true, true, true, false, true, false, true}},
        {&all, stNone, true, C{true, true, true, true, true, false, true, false, true}},
        // off the link only the language and the cost stay
        {&all, stUser, false, C{false, false, false, false, true, false, false, false, true}},
        // no flags: only the print jobs, and only on the link
        {&none, stUser, true, C{false, false, false, true, false, false, false, false, false}},
        {&none, stUser, false, C{}},
        // a kind the rules do not know enables nothing that depends on the kind
        {&all, static_cast<TSessionType>(200), true, C{true, true, true, true, true, false, true, false, true}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sessionBarControls(*c.skin, c.session, c.online), c.expected)
            << "kind " << static_cast<int>(c.session) << (c.online ? " online" : " offline");
    }
}

TEST(SessionRules, TheCreditWarningShowsOncePerCountdown)
{
    using A = CreditWarningLatch::Action;
    CreditWarningLatch latch;
    CreditWarningLatch::Update update{61, true, 60, true, stPrepaid, false};
    EXPECT_EQ(latch.onCost(update), A::None); // 61 > 60
    update.restSeconds = 60;
    EXPECT_EQ(latch.onCost(update), A::Show);
    latch.latch();
    update.shown = true;
    update.restSeconds = 59;
    EXPECT_EQ(latch.onCost(update), A::None);
    update.shown = false; // the customer closed it
    EXPECT_EQ(latch.onCost(update), A::None);
    update.restSeconds = 600; // topped up: re-armed
    EXPECT_EQ(latch.onCost(update), A::None);
    EXPECT_FALSE(latch.latched());
    update.restSeconds = 30;
    EXPECT_EQ(latch.onCost(update), A::Show);
    latch.latch();
    update.shown = true;
    update.warningEnabled = false; // the profile turned warnings off
    EXPECT_EQ(latch.onCost(update), A::Close);
    update.warningEnabled = true;
    update.restSeconds = 120;
    EXPECT_EQ(latch.onCost(update), A::Close);

    const CreditWarningLatch::Update blocked[] = {
        {10, true, 60, false, stPrepaid, false}, // off the link
        {10, true, 60, true, stPostpaid, false}, // no credit to run out
        {10, false, 60, true, stUser, false},    // warnings off
    };
    for (const auto &u : blocked) {
        CreditWarningLatch fresh;
        EXPECT_EQ(fresh.onCost(u), A::None);
    }
    CreditWarningLatch fresh;
    EXPECT_EQ(fresh.onCost({-5, true, 60, true, stCode, false}), A::Show); // nothing left counts as 0
}
