// The customer windows with the kiosk's data module talking to the real management-server
// simulator on loopback: what reaches the server is read from the simulator's JSON lines.

#include "kiosk/TdmModule.h"
#include "kiosk/windows/TfrmAddCredit.h"
#include "kiosk/windows/TfrmEditUserAccount.h"
#include "kiosk/windows/TfrmOrder.h"
#include "kiosk/windows/TfrmSendMessage.h"
#include "platform/MemoryRegistry.h"
#include "protocol/ProtocolConstants.h"

#include "support/JsonLineProcess.h"

#include "ui_TfrmAddCredit.h"
#include "ui_TfrmEditUserAccount.h"
#include "ui_TfrmOrder.h"
#include "ui_TfrmSendMessage.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTest>

using namespace quaylo;

namespace {

using Match = JsonLineProcess::Match;

// Picks the JSON lines that report a command from the kiosk. A line without the field yields an
// empty string and does not match. The matcher keeps only the pointer, so the name must outlive
// it, as a literal does.
Match sentCommand(const char *name)
{
    return [name](const QJsonObject &o) { return o.value(QStringLiteral("command")).toString() == QLatin1String(name); };
}

// The same for what the simulator reports about itself, such as its port or a refused code.
Match simEvent(const char *name)
{
    return [name](const QJsonObject &o) { return o.value(QStringLiteral("event")).toString() == QLatin1String(name); };
}

// One call of the replaced ShowDialog; the buttons are not kept.
struct Shown
{
    QString text;
    DialogKind kind;
};

// Gives each test a kiosk registered at its own simulator, with the four customer windows on top
// of one data module. A click in a window travels through the module to the simulator, and the
// tests read the result from its lines.
class CustomerWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 makes the system choose a free one, which the simulator names in its "listening"
        // event. The kiosk can be pointed at it only after that.
        ASSERT_TRUE(sim.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")}));
        const auto listening = sim.waitFor(simEvent("listening"));
        ASSERT_TRUE(listening);
        module.LocalConfig.setFindServer(false);
        module.LocalConfig.setServer(QStringLiteral("127.0.0.1"));
        module.LocalConfig.setServerPort(listening->value(QStringLiteral("port")).toInt());
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock")); // no service in these tests
        // A real dialog would wait for a user. This one notes its text and kind and answers at
        // once, and it is in place before Loaded() and Start().
        module.ShowDialog = [this](const QString &text, DialogKind kind, DialogButtons) {
            shown.push_back({text, kind});
            return 1;
        };
        module.Loaded();
        texts.SetLanguage(QStringLiteral("English"));
        module.Start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.Registered(); }, 10000));
    }

    // Whatever the kiosk sent before has reached the simulator once the kiosk's answer to a ping has.
    void roundTrip()
    {
        // Passed on to waitFor(), so that the answer to an earlier ping is not taken for this one.
        const std::size_t before = sim.lines.size();
        sim.write("ping");
        ASSERT_TRUE(sim.waitFor(sentCommand("cmdPing"), 5000, before));
    }

    // Gives the simulator a staff command and waits until it has answered. An "error" in the
    // answer fails the test, so a mistyped command cannot pass unnoticed. A failed ASSERT here
    // leaves only this helper, and the test itself goes on.
    void staff(const char *line)
    {
        const std::size_t before = sim.lines.size();
        sim.write(line);
        const auto answer = sim.waitFor([](const QJsonObject &o) { return o.contains(QStringLiteral("staff")); }, 5000, before);
        ASSERT_TRUE(answer) << line;
        ASSERT_FALSE(answer->contains(QStringLiteral("error"))) << line;
    }

    static void screenshot(QWidget &window, const char *name)
    {
        // The result of save() is not checked, so a missing folder costs the picture but not the
        // test.
        window.grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    // The module uses the texts, and the windows use both, so they are declared in this order and
    // destroyed in the reverse one.
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
    LanguageTexts texts{QStringLiteral(QUAYLO_LANGUAGES_DIR)};
    TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
    TfrmOrder order{module, texts};
    TfrmSendMessage message{module, texts};
    TfrmAddCredit addCredit{module, texts};
    TfrmEditUserAccount account{module, texts};
    std::vector<Shown> shown;
};

} // namespace

TEST_F(CustomerWindowsTest, AnOrderMergesItsLinesAndIsSentOnceWhateverTheClicks)
{
    Ui::TfrmOrder &ui = order.ui();
    order.show();
    ASSERT_TRUE(sim.waitFor(sentCommand("cmdProducts")));
    // The simulator's shop: Coffee and Water are Drinks, Crisps are Snacks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.tvProducts->rowCount() == 3; }, 5000));
    QStringList groups;
    for (int i = 0; i < ui.cbGroups->count(); ++i)
        groups.append(ui.cbGroups->itemText(i));
    EXPECT_EQ(groups, (QStringList{QStringLiteral("All groups"), QStringLiteral("Drinks"), QStringLiteral("Snacks")}));
    // Index 0 is "All groups"; index 2 leaves the Crisps alone, and index 1 leaves Coffee and
    // Water.
    ui.cbGroups->setCurrentIndex(2);
    EXPECT_EQ(ui.tvProducts->rowCount(), 1);
    ui.cbGroups->setCurrentIndex(1);
    ASSERT_EQ(ui.tvProducts->rowCount(), 2);
    EXPECT_FALSE(ui.btnOrder->isEnabled()) << "nothing to order yet";

    ui.tvProducts->selectRow(0); // Coffee, 2.50, 19 % VAT
    ui.spQuantity->setValue(2);
    QTest::mouseClick(ui.btnAdd, Qt::LeftButton);
    // Coffee is added a second time: 2 and 3 must become one line of 5, not two lines.
    ui.spQuantity->setValue(3);
    QTest::mouseClick(ui.btnAdd, Qt::LeftButton);
    ui.tvProducts->selectRow(1); // Water
    ui.spQuantity->setValue(0); // counts as one
    QTest::mouseClick(ui.btnAdd, Qt::LeftButton);
    ASSERT_EQ(ui.tvOrder->rowCount(), 2);
    EXPECT_EQ(ui.tvOrder->item(0, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(ui.tvOrder->item(1, 1)->text(), QStringLiteral("1"));
    // Five Coffees at 2.50 make 12.50, and the one Water brings the remaining 1.50.
    EXPECT_EQ(order.book().totalSum(), Currency::fromDouble(14.0));
    screenshot(order, "order.png");

    ASSERT_TRUE(ui.btnOrder->isEnabled());
    QTest::mouseDClick(ui.btnOrder, Qt::LeftButton);
    QTest::mouseClick(ui.btnOrder, Qt::LeftButton);
    const auto sent = sim.waitFor(sentCommand("cmdOrders"));
    ASSERT_TRUE(sent);
    const QJsonArray lines = sent->value(QStringLiteral("orders")).toArray();
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject coffee = lines.at(0).toObject();
    EXPECT_EQ(coffee.value(QStringLiteral("prodId")).toInt(), 1);
    EXPECT_EQ(coffee.value(QStringLiteral("quantity")).toInt(), 5);
    // The VAT percent goes as percent times 10000, a Currency's raw value: 19 % is 190000.
    EXPECT_EQ(*Currency::fromText(coffee.value(QStringLiteral("percentVat")).toString()), Currency::fromRaw(190000));
    EXPECT_FALSE(order.isVisible());
    // A second order could still be on its way when the first is seen. After this round trip it
    // would have arrived, so the count is final.
    roundTrip();
    EXPECT_EQ(sim.count(sentCommand("cmdOrders")), 1U) << "a double click never sends twice";
}

TEST_F(CustomerWindowsTest, AMessageGoesToTheStaffCutToItsLength)
{
    Ui::TfrmSendMessage &ui = message.ui();
    message.show();
    EXPECT_FALSE(ui.btnSend->isEnabled());
    // Blanks alone must leave the button off, so it is not enough for the field to hold
    // characters.
    ui.memMessage->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(ui.btnSend->isEnabled()) << "blanks are no message";
    // 300 characters, one of them beyond what Windows-1252 holds.
    const QString text = QStringLiteral("\U0001F600") + QString(299, u'x');
    ui.memMessage->setPlainText(text);
    screenshot(message, "send-message.png");
    QTest::mouseClick(ui.btnSend, Qt::LeftButton);
    const auto sent = sim.waitFor(sentCommand("cmdMessage"));
    ASSERT_TRUE(sent);
    const QString arrived = sent->value(QStringLiteral("text")).toString();
    EXPECT_EQ(arrived.size(), 250);
    // The emoji takes two UTF-16 units in the QString but arrives as one "?", so 249 of the 299 x
    // still fit: 1 + 249 = 250.
    EXPECT_EQ(arrived, QStringLiteral("?") + QString(249, u'x'));
    EXPECT_EQ(sent->value(QStringLiteral("recipient")).toString(), QLatin1String(StaffIdentifier));
    EXPECT_FALSE(message.isVisible());

    // Opened again it starts empty; without the server the button stays off.
    message.show();
    EXPECT_TRUE(ui.memMessage->toPlainText().isEmpty());
    ui.memMessage->setPlainText(QStringLiteral("Hello"));
    EXPECT_TRUE(ui.btnSend->isEnabled());
    // The text stays in the field, so only the lost connection can switch the button off.
    staff("drop");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.btnSend->isEnabled(); }, 5000));
}

TEST_F(CustomerWindowsTest, ARefusedCodeKeepsTheTopUpOpenAndAnAcceptedOneClosesIt)
{
    staff("session prepaid");
    // The simulator's answer says only that it took the command. The session type reaches the
    // kiosk over the network, and the window has to open with it already known.
    ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.SessionType() == stPrepaid; }, 5000));
    Ui::TfrmAddCredit &ui = addCredit.ui();
    addCredit.show();
    EXPECT_FALSE(ui.pnlAccount->isVisible()) << "during a session the bar shows the credit";

    ui.edCode->setText(QStringLiteral(" NOSUCHCODE "));
    QTest::mouseClick(ui.btnRedeem, Qt::LeftButton);
    const auto refused = sim.waitFor(simEvent("codeRefused"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value(QStringLiteral("code")).toString(), QStringLiteral("NOSUCHCODE")) << "sent trimmed";
    // The simulator reports the refusal before the kiosk has heard of it, so the dialog needs a
    // wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shown.empty(); }, 5000));
    EXPECT_EQ(shown.back().kind, dkError);
    // Section 2 holds the texts for server errors, and an incorrect code has key 3 there.
    EXPECT_EQ(shown.back().text, texts.GetLanguageText(2, 3));
    EXPECT_TRUE(addCredit.isVisible());
    screenshot(addCredit, "add-credit.png");

    // The server must know the code before it is entered.
    staff("code GOOD42 credit=5");
    ui.edCode->setText(QStringLiteral("GOOD42 "));
    QTest::mouseClick(ui.btnRedeem, Qt::LeftButton);
    ASSERT_TRUE(sim.waitFor(simEvent("codeAccepted")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !addCredit.isVisible(); }, 5000));
}

TEST_F(CustomerWindowsTest, TheAccountIsFilledFromTheServerAndASavedOneClosesItsWindow)
{
    staff("session user");
    Ui::TfrmEditUserAccount &ui = account.ui();
    account.show();
    // The fields are filled when the server's answer arrives. The city is then checked without
    // another wait, so both must be filled together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.edUserName->text() == u"guest"; }, 5000));
    EXPECT_EQ(ui.edCity->text(), QStringLiteral("Springfield"));
    EXPECT_TRUE(ui.edUserName->isReadOnly());

    // The password panel open with both fields empty would wipe the password: refused.
    QTest::mouseClick(ui.btnChangePassword, Qt::LeftButton);
    EXPECT_TRUE(ui.pnlPassword->isVisible());
    QTest::mouseClick(ui.btnSave, Qt::LeftButton);
    // The refusal comes within the click itself, so no wait is needed.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text, texts.GetLanguageText(12, 17));
    ui.edPassword->setText(QStringLiteral("new one"));
    ui.edPasswordRepeat->setText(QStringLiteral("other"));
    QTest::mouseClick(ui.btnSave, Qt::LeftButton);
    EXPECT_EQ(shown.size(), 2U);
    // Gives a wrongly sent command time to arrive; without it a count of 0 would prove nothing.
    roundTrip();
    EXPECT_EQ(sim.count(sentCommand("cmdEditedUserData")), 0U);

    // The blanks around the repeated password do not count in the comparison, so the two now match
    // and the account is saved.
    ui.edPasswordRepeat->setText(QStringLiteral(" new one "));
    ui.edMail->setText(QStringLiteral("alex@example.net"));
    screenshot(account, "edit-account.png");
    QTest::mouseClick(ui.btnSave, Qt::LeftButton);
    const auto saved = sim.waitFor(sentCommand("cmdEditedUserData"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(QStringLiteral("mail")).toString(), QStringLiteral("alex@example.net"));
    EXPECT_TRUE(saved->value(QStringLiteral("changePassword")).toBool());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !account.isVisible(); }, 5000));
}
