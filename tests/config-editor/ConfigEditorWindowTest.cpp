// The editor's window offscreen, over an in-memory store and a stand-in computer.
#include "FakeEditorSystem.h"

#include "config-editor/TfrmMervaneConfig.h"
#include "core/Md5.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "settings/AcceptorChannels.h"
#include "ui_TfrmMervaneConfig.h"

#include "SimulatedDevice.h"
#include "SimulatedLine.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quaylo;
using namespace editortest;

namespace {

class ConfigEditorWindow : public testing::Test
{
protected:
    FakeMachine machine;
    TvnLocalConfig config{nullptr, machine.registry};
    LanguageTexts texts{machine.system.folder(QStringLiteral("ConfigLanguages"))};
    TfrmCodeReceipt receipt{config, texts};
    std::unique_ptr<TfrmMervaneConfig> window;
    std::vector<int> messages;
    int answer = TfrmDialogs::mrOk;
    int restarts = 0;

    void SetUp() override
    {
        config.setTerminalType(ttPrepaidPinKiosk);
        config.setPassword(md5Hex(QStringLiteral("secret")));
        open();
    }

    void open()
    {
        window = std::make_unique<TfrmMervaneConfig>(config, machine.system, texts, receipt);
        window->ShowMessage = [this](int key, DialogKind, DialogButtons) {
            messages.push_back(key);
            return answer;
        };
        window->Restart = [this] { ++restarts; };
        window->LoadSettings();
    }

    Ui::TfrmMervaneConfig &ui() { return window->ui(); }

    void showPasswordPanel(const QString &password, const QString &confirmation)
    {
        ui().btnChangePassword->click();
        ui().edPassword->setText(password);
        ui().edConfirmPassword->setText(confirmation);
    }
};

// Every value as it was stored comes back unchanged through load and OK.
TEST_F(ConfigEditorWindow, StoredValuesComeBackUnchangedThroughLoadAndOk)
{
    settings::ChannelFlags flags{};
    flags[0] = flags[2] = true;
    settings::ChannelValues values{};
    values[0] = Currency::fromRaw(5000);
    values[2] = Currency::fromUnits(2);
    config.setFindServer(false);
    config.setServer(QStringLiteral("mgmt.local"));
    config.setHotKey(0x4075);
    config.setAuthorizationPassword(QStringLiteral("auth"));
    config.setBackground1(QStringLiteral("/srv/skin/top.bmp"));
    config.setFontColor2(0x0000FF);
    config.setFontColor3(0x123456); // outside the colour list
    config.setCompanyLogo(QStringLiteral("/srv/skin/logo.bmp"));
    config.setQuayloDefaultLanguage(QStringLiteral("Deutsch"));
    config.setShowLanguageBox(false);
    config.setCurrSymbol(QStringLiteral("kr"));
    config.setCurrDigits(0);
    config.setCurrPlacement(3);
    config.setCompanyName(QStringLiteral("Cafe"));
    config.setReceiptHeader(QStringLiteral("Welcome\nto the cafe"));
    config.setReceiptFooter(QStringLiteral("Thank you"));
    config.setReceiptWidth(80);
    config.setTicketDefaultPrinter(QStringLiteral("Receipts"));
    config.setPaymentDevice(1);
    config.setVirtualDeviceMinAmount(Currency::fromUnits(2));
    config.setVirtualDeviceMaxAmount(Currency::fromUnits(40));
    config.setVirtualDeviceStep(Currency::fromRaw(2500));
    config.setVirtualDeviceAllowAddCredit(false);
    config.setAllowCoinAcceptor(true);
    config.setAllowBillAcceptor(false);
    config.setCoinCom(QStringLiteral("/dev/serial/by-id/usb-coins"));
    config.setBillCom(QStringLiteral("/dev/ttyUSB1"));
    config.setAllowCoins(settings::channelFlagsText(flags));
    config.setAllowBills(settings::channelFlagsText({}));
    config.setValueCoins(settings::channelValuesText(values));
    config.setValueBills(settings::channelValuesText({}));
    config.setThinClient(true);
    config.setQuayloGuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    config.setWebServer(QStringLiteral("https://maker.example/"));
    machine.autostart->stored = machine.system.kioskProgram.toStdString();
    machine.autoLogon->stored = {true, "clerk", "pw", "OFFICE"};
    const auto before = config.AllValues();

    open();
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(messages, std::vector<int>{18}) << "only the question whether to restart, as the kiosk starts with the system";
    EXPECT_EQ(config.AllValues(), before);
    EXPECT_EQ(machine.autostart->stored, machine.system.kioskProgram.toStdString());
    EXPECT_EQ(machine.autoLogon->stored, (platform::AutoLogonSettings{true, "clerk", "pw", "OFFICE"}));
}

// What each control stores when changed.
TEST_F(ConfigEditorWindow, EachControlStoresItsValue)
{
    struct Case
    {
        const char *what;
        std::function<void(Ui::TfrmMervaneConfig &)> change;
        std::function<bool(TvnLocalConfig &)> stored;
    };
    const Case cases[] = {
        {"a named server",
         [](auto &u) {
             u.rbDefineServer->setChecked(true);
             u.edTCPServer->setText(QStringLiteral(" 10.0.0.5 "));
         },
         [](auto &c) { return !c.FindServer() && c.Server() == u"10.0.0.5"; }},
        {"the hot key", [](auto &u) { u.edHotKey->setShortCut(0x8070); }, [](auto &c) { return c.HotKey() == 0x8070; }},
        {"a colour", [](auto &u) { u.cbFontColor4->setCurrentIndex(u.cbFontColor4->findText(QStringLiteral("Navy"))); },
         [](auto &c) { return c.FontColor4() == 0x800000; }},
        {"the kiosk's language",
         [](auto &u) { u.cbLanguage->setCurrentIndex(u.cbLanguage->findText(QStringLiteral("Français"))); },
         [](auto &c) { return c.QuayloDefaultLanguage() == QStringLiteral("Français"); }},
        {"the currency",
         [](auto &u) {
             u.cbCurrSymbol->setCurrentText(QStringLiteral("CHF"));
             u.cbCurrDigits->setCurrentIndex(1);
             u.cbCurrPlacement->setCurrentIndex(0);
         },
         [](auto &c) { return c.CurrSymbol() == u"CHF" && c.CurrDigits() == 1 && c.CurrPlacement() == 0; }},
        {"the receipt printer", [](auto &u) { u.cbPrinter->setCurrentIndex(1); },
         [](auto &c) { return c.TicketDefaultPrinter() == u"Receipts"; }},
        {"no receipt printer chosen", [](auto &u) { u.cbPrinter->setCurrentIndex(-1); },
         [](auto &c) { return c.TicketDefaultPrinter() == QString::fromStdString(platform::defaultPrinterEntry()); }},
        {"the virtual device off", [](auto &u) { u.dbEnableVirtualPaymentDevice->setChecked(false); },
         [](auto &c) { return c.PaymentDevice() == 1; }},
        {"amounts rounded to the Currency unit",
         [](auto &u) {
             u.edVirtualDeviceStep->setValue(0.25);
             u.edVirtualDeviceMaxAmount->setValue(12.5);
         },
         [](auto &c) {
             return c.VirtualDeviceStep() == Currency::fromRaw(2500)
                    && c.VirtualDeviceMaxAmount() == Currency::fromRaw(125000);
         }},
        {"a coin channel",
         [](auto &u) {
             u.cbAllowCoin2->setChecked(true);
             u.edCoinValue2->setValue(0.5);
         },
         [](auto &c) {
             return settings::readChannelFlags(c.AllowCoins())[2]
                    && settings::readChannelValues(c.ValueCoins())[2] == Currency::fromRaw(5000);
         }},
        {"a note channel 16",
         [](auto &u) {
             u.cbAllowBill15->setChecked(true);
             u.edBillValue15->setValue(100);
         },
         [](auto &c) {
             return settings::readChannelFlags(c.AllowBills())[15]
                    && settings::readChannelValues(c.ValueBills())[15] == Currency::fromUnits(100);
         }},
        {"a port", [](auto &u) { u.cbBillComPort->setCurrentIndex(1); },
         [](auto &c) { return c.BillCom() == u"/dev/ttyUSB1"; }},
        {"a new identity", [](auto &u) { u.btnCreateNewGuid->click(); },
         [](auto &c) {
             return c.QuayloGuid().size() == 38 && c.QuayloGuid() == c.QuayloGuid().toUpper()
                    && c.QuayloGuid().startsWith(u'{');
         }},
        {"thin client", [](auto &u) { u.cbThinClient->setChecked(true); }, [](auto &c) { return c.ThinClient(); }},
        {"the maker's web server", [](auto &u) { u.edWebServer->setText(QStringLiteral(" https://maker.example/ ")); },
         [](auto &c) { return c.WebServer() == u"https://maker.example/"; }},
    };
    for (const Case &test : cases) {
        open();
        test.change(ui());
        ASSERT_TRUE(window->Accept()) << test.what;
        EXPECT_TRUE(test.stored(config)) << test.what;
    }
}

TEST_F(ConfigEditorWindow, RefusedEntriesShowTheirMessageAndStoreNothing)
{
    struct Case
    {
        const char *what;
        std::function<void()> change;
        int message;
    };
    const Case cases[] = {
        {"passwords that differ", [this] { showPasswordPanel(QStringLiteral("abc"), QStringLiteral("abc ")); }, 13},
        {"no hot key", [this] { ui().edHotKey->setShortCut(0); }, 14},
        {"a named server without a name", [this] { ui().rbDefineServer->setChecked(true); ui().edTCPServer->setText(QStringLiteral("  ")); }, 15},
        {"a password the digest's code page cannot hold", [this] { showPasswordPanel(QStringLiteral("пароль"), QStringLiteral("пароль")); }, 122},
    };
    for (const Case &test : cases) {
        open();
        messages.clear();
        machine.registry->writes.clear();
        ui().edAuthorizationPassword->setText(QStringLiteral("changed"));
        test.change();
        EXPECT_FALSE(window->Accept()) << test.what;
        EXPECT_EQ(messages, std::vector<int>{test.message}) << test.what;
        EXPECT_TRUE(machine.registry->writes.empty()) << test.what;
        EXPECT_EQ(config.AuthorizationPassword(), QString()) << test.what;
    }
}

TEST_F(ConfigEditorWindow, TheAdministratorPasswordIsStoredOnlyWhileItsPanelShows)
{
    const QString stored = config.Password();
    showPasswordPanel(QStringLiteral("new"), QStringLiteral("new"));
    ui().btnCancelPassword->click();
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(config.Password(), stored);

    open();
    showPasswordPanel(QStringLiteral("  new one "), QStringLiteral("  new one "));
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(config.Password(), md5Hex(QStringLiteral("new one")));
    EXPECT_TRUE(messages.empty());

    // Both empty: the digest of the empty text, with a warning but stored.
    open();
    showPasswordPanel(QString(), QString());
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(config.Password(), md5Hex(QString()));
    EXPECT_EQ(messages, std::vector<int>{123});
}

// The server discovery learned first is shown; forgotten on OK, the next announcement is learned.
TEST_F(ConfigEditorWindow, TheLearnedServerIsShownAndForgottenOnlyWithOk)
{
    ASSERT_TRUE(config.setLearnedServer(QStringLiteral("10.0.0.5")));
    open();
    EXPECT_EQ(ui().lbLearnedServerAddress->text(), u"10.0.0.5");
    ASSERT_TRUE(ui().btnForgetServer->isEnabled());
    ui().btnForgetServer->click();
    EXPECT_EQ(ui().lbLearnedServerAddress->text(), u"none yet");
    EXPECT_FALSE(ui().btnForgetServer->isEnabled());
    EXPECT_EQ(config.LearnedServer(), u"10.0.0.5") << "forgotten before OK";
    window->reject();
    open();
    EXPECT_EQ(ui().lbLearnedServerAddress->text(), u"10.0.0.5") << "Cancel forgot it";

    ui().btnForgetServer->click();
    ASSERT_TRUE(window->Accept());
    EXPECT_TRUE(config.LearnedServer().isEmpty());
}

TEST_F(ConfigEditorWindow, AFailedWriteShowsMessage42AndKeepsTheWindowOpen)
{
    window->show();
    machine.registry->refused = {"ReceiptFooter"};
    ui().edReceiptHeader->setPlainText(QStringLiteral("Header"));
    ui().edCoinValue0->setValue(1);
    LogCapture log;
    LogCapture::lines().clear();
    EXPECT_FALSE(window->Accept());
    EXPECT_EQ(messages, std::vector<int>{42});
    EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("ReceiptFooter")).size(), 1)
        << "the log names the failed setting";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(config.ReceiptHeader(), u"Header") << "values written before the failure stay written";
    EXPECT_EQ(machine.registry->writes.count("ValueCoins"), 0u) << "nothing is written after the failure";

    machine.registry->refused.clear();
    machine.autostart->fails = true;
    messages.clear();
    const int logonWrites = machine.autoLogon->writes;
    EXPECT_FALSE(window->Accept());
    EXPECT_EQ(messages, std::vector<int>{42});
    EXPECT_EQ(machine.autoLogon->writes, logonWrites) << "the save stops at the start entry";
    window->hide();
}

TEST_F(ConfigEditorWindow, TheLogonAccountFollowsTheStoredName)
{
    struct Case
    {
        std::string storedUser;
        bool ownAccount;
        QString selected;
    };
    const Case cases[] = {
        {"Mervane", false, QString()},
        {"  Mervane ", false, QString()},
        {"mervane", true, QString()}, // another account for a case-sensitive system; not in the list
        {"clerk", true, QStringLiteral("clerk")},
        {"", false, QString()}, // never the first account of the list
    };
    for (const Case &test : cases) {
        machine.autoLogon->stored = {true, test.storedUser, "pw", ""};
        open();
        EXPECT_EQ(ui().rbUserAutoWinLogon->isChecked(), test.ownAccount) << test.storedUser;
        EXPECT_EQ(ui().rbMervaneAutoWinLogon->isChecked(), !test.ownAccount) << test.storedUser;
        if (!test.selected.isEmpty()) {
            EXPECT_EQ(ui().cbWinUserName->currentText(), test.selected);
        }
    }

    // The kiosk account with automatic logon off still writes that account and its password.
    machine.autoLogon->stored = {};
    config.setKioskAccountPassword(QStringLiteral("wxyz"));
    open();
    ui().cbAutoWinLogon->setChecked(false);
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(machine.autoLogon->stored, (platform::AutoLogonSettings{false, "Mervane", "wxyz", ""}));

    // An own account: the first one selected when none is, the domain only when asked for.
    machine.autoLogon->stored = {};
    open();
    ui().cbAutoWinLogon->click();
    ui().rbUserAutoWinLogon->click();
    EXPECT_EQ(ui().cbWinUserName->currentText(), u"clerk");
    EXPECT_TRUE(ui().cbWinDomainNameUsed->isEnabled());
    EXPECT_FALSE(ui().edWinDomainName->isEnabled());
    ui().edWinDomainName->setText(QStringLiteral("OFFICE"));
    ui().edWinUserPassword->setText(QStringLiteral(" pw "));
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(machine.autoLogon->stored, (platform::AutoLogonSettings{true, "clerk", "pw", ""}));
}

TEST_F(ConfigEditorWindow, AnEmptyPortChoiceKeepsTheStoredPort)
{
    config.setCoinCom(QStringLiteral("/dev/ttyS7")); // not among the ports offered
    open();
    EXPECT_EQ(ui().cbCoinComPort->currentText(), QString());
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(config.CoinCom(), u"/dev/ttyS7");
}

TEST_F(ConfigEditorWindow, ReceiptMemosKeepFourLines)
{
    QTest::keyClicks(ui().edReceiptHeader, QStringLiteral("one"));
    for (const char *line : {"two", "three", "four", "five"}) {
        QTest::keyClick(ui().edReceiptHeader, Qt::Key_Return);
        QTest::keyClicks(ui().edReceiptHeader, QLatin1String(line));
    }
    // The fifth line went at once, so what was typed after it stands on the fourth.
    EXPECT_EQ(ui().edReceiptHeader->toPlainText(), u"one\ntwo\nthree\nfourfive");

    // A paste of 10,000 lines is cut in one step.
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QString::number(i);
    int changes = 0;
    QObject::connect(ui().edReceiptFooter, &QTextEdit::textChanged, [&changes] { ++changes; });
    ui().edReceiptFooter->insertPlainText(lines.join(u'\n'));
    EXPECT_EQ(ui().edReceiptFooter->toPlainText(), u"0\n1\n2\n3");
    EXPECT_EQ(changes, 1);
}

TEST_F(ConfigEditorWindow, TheCurrencyPreviewFollowsSymbolDigitsAndPlacement)
{
    ui().cbCurrSymbol->setCurrentText(QStringLiteral("kr"));
    ui().cbCurrDigits->setCurrentIndex(0);
    ui().cbCurrPlacement->setCurrentIndex(2);
    EXPECT_EQ(ui().edDisplayFormatExample->text(), u"kr1234567");
    EXPECT_EQ(ui().cbCurrPlacement->itemText(3), u"*kr");
    // A new symbol keeps the placement chosen.
    ui().cbCurrSymbol->setCurrentText(QStringLiteral("EUR"));
    EXPECT_EQ(ui().cbCurrPlacement->currentIndex(), 2);
    EXPECT_EQ(ui().edDisplayFormatExample->text(), u"EUR1234567");
}

TEST_F(ConfigEditorWindow, TheEditorLanguageIsStoredAtOnceAndRelabelsEverything)
{
    EXPECT_EQ(ui().btnCancel->text(), u"Cancel");
    EXPECT_EQ(ui().tvSetting->topLevelItem(0)->child(5)->text(0), u"Payment devices");
    EXPECT_EQ(ui().lbTitle1->text(), u"General");
    ASSERT_GE(window->LanguageMenu().actions().size(), 4);

    machine.registry->writes.clear();
    window->SetEditorLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(config.ConfigLanguage(), u"Deutsch");
    EXPECT_EQ(ui().btnCancel->text(), u"Abbrechen");
    EXPECT_EQ(ui().cbAllowCoin4->text(), u"Kanal 5");
    EXPECT_EQ(ui().btnLanguage->text(), u"Deutsch");
    EXPECT_FALSE(ui().btnLanguage->icon().isNull());

    machine.registry->writes.clear();
    window->SetEditorLanguage(QStringLiteral("Deutsch"));
    EXPECT_TRUE(machine.registry->writes.empty()) << "the current language again writes nothing";

    // A language without a file: empty captions, the window keeps working.
    window->SetEditorLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(ui().btnCancel->text(), QString());
    EXPECT_TRUE(window->Accept());
}

TEST_F(ConfigEditorWindow, EnablingFollowsTheChoices)
{
    ui().cbEnableCoinAcceptor->setChecked(false);
    ui().dbEnableVirtualPaymentDevice->setChecked(true);
    ui().cbVirtualDeviceAddCredit->setChecked(false);
    ui().rbFindServer->setChecked(true);
    window->ApplyEnablingRules();
    EXPECT_FALSE(ui().edCoinValue7->isEnabled());
    EXPECT_FALSE(ui().btnTestCoinAcceptor->isEnabled());
    EXPECT_TRUE(ui().edVirtualDeviceMinAmount->isEnabled());
    EXPECT_FALSE(ui().edVirtualDeviceMaxAmount->isEnabled());
    EXPECT_FALSE(ui().edTCPServer->isEnabled());

    ui().cbEnableCoinAcceptor->click();
    ui().cbVirtualDeviceAddCredit->click();
    ui().rbDefineServer->click();
    EXPECT_TRUE(ui().edCoinValue7->isEnabled());
    EXPECT_TRUE(ui().edVirtualDeviceStep->isEnabled());
    EXPECT_TRUE(ui().edTCPServer->isEnabled());
    ui().cbPaymentDevices->setCurrentIndex(2);
    EXPECT_EQ(ui().pgcPaymentDevices->currentWidget(), ui().tabCCTalkBills);
}

TEST_F(ConfigEditorWindow, OkWithTheKioskStartingAsksToRestart)
{
    ui().cbAutoStart->setChecked(true);
    answer = TfrmDialogs::mrNo;
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(messages, std::vector<int>{18});
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(machine.autostart->stored, machine.system.kioskProgram.toStdString());

    open();
    messages.clear();
    answer = TfrmDialogs::mrYes;
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(restarts, 1);

    open();
    ui().cbAutoStart->setChecked(false);
    ASSERT_TRUE(window->Accept());
    EXPECT_EQ(machine.autostart->stored, std::string()) << "unchecked removes the entry";
}

// The acceptor test against a simulated coin acceptor on a pseudo-terminal.
TEST_F(ConfigEditorWindow, TheCoinTestShowsTheChannelOfEachCoin)
{
    sim::SimulatedDevice device(sim::SimulatedDevice::Kind::Coin, {});
    sim::SimulatedLine line(device, {});
    ui().cbEnableCoinAcceptor->setChecked(true);
    window->ApplyEnablingRules();
    ui().cbCoinComPort->addItem(line.devicePath());
    ui().cbCoinComPort->setCurrentText(line.devicePath());

    ui().btnTestCoinAcceptor->click();
    // Running, and its first poll has read where the device's events stand.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CoinAcceptor.Running() && window->CoinAcceptor.EventCounter() >= 0; }, 5000));
    EXPECT_EQ(ui().btnTestCoinAcceptor->text(), u"Stop test");
    EXPECT_TRUE(ui().btnTestCoinAcceptor->isEnabled());

    ASSERT_EQ(device.insert(3), sim::SimulatedDevice::Insertion::Accepted) << "test mode enables every channel";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui().edTestCoinValue->text() == u"3"; }, 5000));
    const QColor red(255, 0, 0);
    EXPECT_EQ(ui().edCoinValue2->palette().color(QPalette::Base), red);
    EXPECT_EQ(ui().edCoinValue3->palette().color(QPalette::Base), QColor(0x57, 0x8B, 0xBB));

    ui().btnTestCoinAcceptor->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->CoinAcceptor.Running() && ui().btnTestCoinAcceptor->isEnabled(); }, 5000));
    EXPECT_EQ(ui().edTestCoinValue->text(), QString());
    EXPECT_NE(ui().edCoinValue2->palette().color(QPalette::Base), red);
    EXPECT_EQ(ui().btnTestCoinAcceptor->text(), u"Test");
}

TEST_F(ConfigEditorWindow, AFailedTestCanBeStartedAgain)
{
    ui().cbEnableBillAcceptor->setChecked(true);
    window->ApplyEnablingRules();
    ui().cbBillComPort->setEditable(true);
    ui().cbBillComPort->setCurrentText(QStringLiteral("/nonexistent/tty"));
    ui().btnTestBillAcceptor->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui().btnTestBillAcceptor->isEnabled(); }, 5000));
    EXPECT_EQ(ui().lbBillAcceptorError->text(), u"The port cannot be opened");

    // Pointed at a device now, the same button starts it.
    sim::SimulatedDevice device(sim::SimulatedDevice::Kind::Note, {});
    sim::SimulatedLine line(device, {});
    ui().cbBillComPort->setCurrentText(line.devicePath());
    ui().btnTestBillAcceptor->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->BillAcceptor.Running() && window->BillAcceptor.EventCounter() >= 0; }, 5000));
    ASSERT_EQ(device.insert(16), sim::SimulatedDevice::Insertion::Accepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui().edTestBillValue->text() == u"16"; }, 5000));
    EXPECT_EQ(ui().edBillValue15->palette().color(QPalette::Base), QColor(255, 0, 0));
}

// Each node of the tree shows its page and title; the pictures go to the build tree.
TEST_F(ConfigEditorWindow, EachNodeShowsItsPageAndTitle)
{
    const std::pair<QWidget *, const char *> pages[] = {
        {ui().tabGeneral, "General"},          {ui().tabStartOptions, "Start options"},
        {ui().tabDisplay, "Display"},          {ui().tabCurrency, "Language and currency"},
        {ui().tabPrintTicket, "Receipt"},      {ui().tabPaymentDevice, "Payment devices"},
        {ui().tabAdvanced, "Advanced settings"}, {ui().tabInfo, "Information"}};
    window->show();
    EXPECT_EQ(window->size(), QSize(608, 557));
    QTreeWidgetItem *root = ui().tvSetting->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 8);
    ui().cbPaymentDevices->setCurrentIndex(1);
    for (int node = 0; node < 8; ++node) {
        ui().tvSetting->setCurrentItem(root->child(node));
        EXPECT_EQ(ui().pgcWorkArea->currentWidget(), pages[node].first) << node;
        EXPECT_EQ(ui().lbTitle1->text(), QLatin1String(pages[node].second)) << node;
        window->grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/editor-%1.png").arg(pages[node].first->objectName()));
    }
    // The root changes nothing.
    ui().tvSetting->setCurrentItem(root);
    EXPECT_EQ(ui().pgcWorkArea->currentWidget(), ui().tabInfo);
    window->hide();
}

// Every payment device's part fits the page's width: the page does not scroll sideways.
TEST_F(ConfigEditorWindow, EachPaymentDeviceFitsItsPage)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ui().tvSetting->setCurrentItem(ui().tvSetting->topLevelItem(0)->child(5));
    const QWidget *viewport = ui().sbPaymentDevices->viewport();
    for (int device = 0; device < ui().cbPaymentDevices->count(); ++device) {
        ui().cbPaymentDevices->setCurrentIndex(device);
        QApplication::processEvents();
        const QWidget *page = ui().pgcPaymentDevices->currentWidget();
        for (const QWidget *control : page->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
            EXPECT_LE(shown.right(), viewport->width() - 1)
                << page->objectName().toStdString() << ": " << control->objectName().toStdString() << " is cut off";
        }
        window->grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/editor-%1.png").arg(page->objectName()));
    }
    window->hide();
}

TEST_F(ConfigEditorWindow, ThePreviewShowsTheSampleReceiptOfTheForm)
{
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget *preview = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(preview->metaObject()->className());
            preview->close();
        }
    });
    ui().edReceiptHeader->setPlainText(QStringLiteral("Cafe"));
    ui().btnPreviewTicket->click();
    EXPECT_EQ(shown, u"QPrintPreviewDialog");
}

TEST_F(ConfigEditorWindow, TermsAndHelpOpenForTheUser)
{
    ui().btnEditTermsOfUse->click();
    EXPECT_TRUE(machine.opened.empty()) << "no Terms folder, nothing opened";
    QDir(machine.folder.path()).mkdir(QStringLiteral("Terms"));
    ui().btnEditTermsOfUse->click();
    ASSERT_EQ(machine.opened.size(), 1u);
    EXPECT_EQ(machine.opened[0].toLocalFile(), machine.system.folder(QStringLiteral("Terms")));

    EXPECT_FALSE(ui().btnHelp->isEnabled()) << "no web server of the maker stored";
    config.setWebServer(QStringLiteral("https://www.example.org/"));
    window->SetEditorLanguage(QStringLiteral("Deutsch"));
    ui().btnHelp->click();
    ASSERT_EQ(machine.opened.size(), 2u);
    EXPECT_EQ(machine.opened[1].toString(), u"https://www.example.org/help/deutsch");
}

} // namespace
