#include "kiosk/LogonRules.h"

#include <gtest/gtest.h>

using namespace quaylo;

TEST(LogonRules, PagesFollowTheTerminalsState)
{
    struct Case
    {
        LogonState state;
        LogonPage page;
    };
    const Case cases[] = {
        {{false, false, true, true}, LogonPage::Logs},
        {{false, false, true, false}, LogonPage::DeactivatedClient},
        {{false, false, false, true}, LogonPage::DisconnectedClient},
        {{false, true, true, true}, LogonPage::BillableSession},
        {{false, true, false, false}, LogonPage::BillableSession},
        {{true, true, true, true}, LogonPage::DisabledUsb},
        {{true, false, false, false}, LogonPage::DisabledUsb},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectLogonPage(c.state), c.page);
}

TEST(LogonRules, TheVirtualDeviceStaysWithinItsBounds)
{
    const auto money = [](double units) { return Currency::fromDouble(units); };
    PaymentDeviceSettings virtualAdd{0, true, money(1), money(5)};
    PaymentDeviceSettings virtualFixed{0, false, money(1), money(5)};
    PaymentDeviceSettings real{1, true, money(1), money(5)};
    struct Case
    {
        const PaymentDeviceSettings *settings;
        double credit;
        double step;
        double offer;
    };
    const Case cases[] = {
        {&virtualAdd, 0, 0, 1},       // the first profile shows the minimum
        {&virtualAdd, 1, 0.5, 0.5},
        {&virtualAdd, 4.8, 0.5, 0.2}, // stops at the maximum
        {&virtualAdd, 5, 0.5, 0},
        {&virtualAdd, 1, -0.5, 0},    // stops at the minimum
        {&virtualAdd, 3, -0.5, -0.5},
        {&virtualAdd, 7, 0, -2},      // above the maximum: back down
        {&virtualFixed, 0, 0, 1},
        {&virtualFixed, 1, 0.5, 0.5}, // no upper bound when it may not add credit
        {&virtualFixed, 9, 0.5, 0.5},
        {&virtualFixed, 3, -0.5, 0},  // never offers a negative amount
        {&real, 3, 2, 2},             // real acceptors: the coin as it came
        {&real, 3, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deviceAmountOffer(money(c.credit), money(c.step), *c.settings), money(c.offer))
            << c.credit << " + " << c.step;
}

TEST(LogonRules, TheInformationTextFitsThePaymentDevice)
{
    using namespace lang::logon;
    EXPECT_EQ(paymentInfoKey(true, {0, true}), InsertMoney);
    EXPECT_EQ(paymentInfoKey(false, {0, true}), ChooseAmount);
    EXPECT_EQ(paymentInfoKey(false, {0, false}), AskTheStaff);
    EXPECT_EQ(paymentInfoKey(false, {1, true}), AskTheStaff);
    for (const bool acceptors : {false, true})
        EXPECT_EQ(paymentInfoKey(acceptors, {0, true}, false), NoMoneyTaken); // the journal cannot be written
}
