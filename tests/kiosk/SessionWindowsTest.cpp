// The session bar and the session windows, offscreen, against a fake server.

#include "core/CurrencyFormat.h"
#include "core/DateTime.h"
#include "core/Md5.h"
#include "core/SystemActions.h"
#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "kiosk/TdmModule.h"
#include "kiosk/windows/KioskWindowStack.h"
#include "kiosk/windows/TfrmCreditWarning.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "kiosk/windows/TfrmMain.h"
#include "kiosk/windows/TfrmSessionInfo.h"
#include "kiosk/windows/TfrmTerminate.h"
#include "platform/MemoryRegistry.h"
#include "profile/ProfileConstants.h"
#include "protocol/ProtocolConstants.h"

#include "ui_TfrmCreditWarning.h"
#include "ui_TfrmMain.h"
#include "ui_TfrmSessionInfo.h"
#include "ui_TfrmTerminate.h"

#include "support/BusRecorder.h"
#include "support/FakeServer.h"
#include "support/FakeWebServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

using namespace quaylo;

namespace {

constexpr char kAllControls[] =
    "<Skin><TerminalPage><ShowSessionCostInfo>True</ShowSessionCostInfo><ShowOrderButton>True</ShowOrderButton>"
    "<ShowSessionInfoButton>True</ShowSessionInfoButton><ShowLogoutButton>True</ShowLogoutButton>"
    "<ShowMessageButton>True</ShowMessageButton><ShowLanguageBox>True</ShowLanguageBox>"
    "<ShowAddCreditButton>True</ShowAddCreditButton><ShowEditUserDataButton>True</ShowEditUserDataButton>"
    "</TerminalPage></Skin><Brovik><WarningSeconds enabled=\"True\">60</WarningSeconds></Brovik>";

class SessionWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        texts.SetLanguage(QStringLiteral("English"));
        module.LocalConfig.setFindServer(false);
        module.LocalConfig.setServer(QStringLiteral("127.0.0.1"));
        module.LocalConfig.setServerPort(server.port());
        module.RemoteClient.setReconnectInterval(60000);
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock"));
        module.Loaded();
    }

    void TearDown() override { SetShuttingDown(false); }

    void connectWithProfile(const char *body = kAllControls)
    {
        module.Start();
        module.RemoteClient.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        const QString profile = QStringLiteral("<MervaneConfiguration xmlns=\"%1\"><Active>True</Active>%2</MervaneConfiguration>")
                                    .arg(QLatin1String(ProfileNamespace), QLatin1String(body));
        server.send(cmdMervaneXML, scrambleText(toWindows1252(profile), DefaultProfileKey, ScrambleDirection::Encode));
        ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.ProfileReceived(); }, 5000));
    }

    void startSession(TSessionType kind)
    {
        server.send(cmdLog, QByteArray(1, static_cast<char>(kind)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return module.RemoteClient.SessionType() == kind; }, 5000));
    }

    // A cost record; waits until the kiosk has it.
    void sendCost(double seconds, qint64 costRaw = 0, qint64 restRaw = 0)
    {
        TSessionCostRec cost;
        cost.Time = seconds / 86400.0;
        cost.Cost = Currency::fromRaw(costRaw);
        cost.RestCredit = Currency::fromRaw(restRaw);
        const std::size_t before = bus.count(bus::SessionCostChanged);
        server.send(cmdSessionCost, encodeRecord(cost));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.count(bus::SessionCostChanged) > before; }, 5000));
    }

    static void screenshot(QWidget &window, const char *name)
    {
        window.grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    QString amount(qint64 raw) const { return formatAmount(Currency::fromRaw(raw), module.MervaneDocument.currencyMask()); }

    LanguageTexts texts{QStringLiteral(QUAYLO_LANGUAGES_DIR)};
    FakeServer server;
    TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
    BusRecorder bus;
};

} // namespace

TEST_F(SessionWindowsTest, TheBarShowsCreditOrCostWithTheSessionTime)
{
    TfrmMain bar(module, texts);
    connectWithProfile();
    module.CoinMachine.InsertCoin(Currency::fromRaw(25000));
    BroadcastBusMessage(bus::LogonScreenHidden);
    EXPECT_EQ(bar.ui().lbCost->text(), amount(25000)); // no session: the coins alone, no time

    struct Case
    {
        TSessionType kind;
        double seconds;
        QString expected;
    };
    const Case cases[] = {
        {stPrepaid, 600, amount(30000) + QStringLiteral(" \\ (00:10:00)")},
        {stUser, 59, amount(30000) + QStringLiteral(" \\ (00:00:59)")},
        {stCode, 3600, amount(30000) + QStringLiteral(" \\ (01:00:00)")},
        {stPostpaid, 61, amount(12000) + QStringLiteral(" \\ (00:01:01)")},
        {stGuest, 25 * 3600, amount(12000) + QStringLiteral(" \\ (23:59:59)")},
        {stEmployee, 0, amount(12000) + QStringLiteral(" \\ (00:00:00)")},
    };
    for (const Case &c : cases) {
        startSession(c.kind);
        sendCost(c.seconds, 12000, 30000);
        EXPECT_EQ(bar.ui().lbCost->text(), c.expected) << static_cast<int>(c.kind);
        startSession(stNone);
    }
}

TEST_F(SessionWindowsTest, TheBarAppearsWhenTheLogonScreenGoesAndKeepsItsRightEdge)
{
    TfrmMain bar(module, texts);
    connectWithProfile();
    EXPECT_FALSE(bar.isVisible()); // hidden until the first session
    startSession(stPrepaid);
    sendCost(600, 0, 10000);
    BroadcastBusMessage(bus::LogonScreenHidden);
    ASSERT_TRUE(bar.isVisible());
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(bar.height(), TfrmMain::BarHeight);
    EXPECT_GE(bar.width(), TfrmMain::MinimumWidth);
    EXPECT_EQ(bar.pos(), QPoint(screenWidth - bar.width() - 40, 50));

    const int before = bar.width();
    sendCost(600, 0, 123456789012345); // a much longer amount
    EXPECT_GT(bar.width(), before);
    EXPECT_EQ(bar.x() + bar.width(), screenWidth - 40); // the right edge stays put
    EXPECT_EQ(bar.width(), bar.ui().lbCost->fontMetrics().horizontalAdvance(bar.ui().lbCost->text()) + 120);
    const int wide = bar.width();
    sendCost(600, 0, 24500);
    // Narrower again, never below the minimum (how narrow depends on the system's font).
    EXPECT_LT(bar.width(), wide);
    EXPECT_EQ(bar.width(), std::max(TfrmMain::MinimumWidth,
                                    bar.ui().lbCost->fontMetrics().horizontalAdvance(bar.ui().lbCost->text()) + 120));
    screenshot(bar, "session-bar.png");

    BroadcastBusMessage(bus::LogonScreenShown);
    EXPECT_FALSE(bar.isVisible());
    bar.show();
    bar.close(); // locked
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(SessionWindowsTest, TheBarsControlsAndLoggingOut)
{
    TfrmMain bar(module, texts);
    EXPECT_FALSE(bar.ui().btnLogOut->isEnabled());
    connectWithProfile();
    startSession(stUser);
    EXPECT_TRUE(bar.ui().btnLogOut->isEnabled());
    EXPECT_TRUE(bar.action(TfrmMain::MenuItem::EditUserAccount).isEnabled());
    EXPECT_EQ(bar.action(TfrmMain::MenuItem::SessionInfo).text(), QStringLiteral("Status"));
    EXPECT_EQ(bar.languageMenu().actions().size(), 4); // one per flag file
    startSession(stPostpaid);
    EXPECT_FALSE(bar.action(TfrmMain::MenuItem::AddCredit).isEnabled());

    // The menu opens its window, or brings it forward.
    QWidget status;
    bar.setMenuWindow(TfrmMain::MenuItem::SessionInfo, &status);
    bar.action(TfrmMain::MenuItem::SessionInfo).trigger();
    EXPECT_TRUE(status.isVisible());
    bar.action(TfrmMain::MenuItem::Order).trigger(); // its window does not exist yet: nothing happens

    std::vector<QString> questions;
    int answer = TfrmDialogs::mrNo;
    module.ShowDialog = [&](const QString &text, DialogKind kind, DialogButtons buttons) {
        EXPECT_EQ(kind, dkQuestion);
        EXPECT_EQ(buttons, DialogButtons(dbYes) | dbNo);
        questions.push_back(text);
        return answer;
    };
    bar.ui().btnLogOut->click();
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0], QStringLiteral("Do you really want to end your session?"));
    answer = TfrmDialogs::mrYes;
    bar.ui().btnLogOut->click();
    ASSERT_TRUE(server.waitFor(cmdLog));
    const QByteArray &logout = server.received.back();
    EXPECT_EQ(logout, QByteArray(1, static_cast<char>(cmdLog)) + QByteArray(1, static_cast<char>(stNone)));
    EXPECT_EQ(server.countOf(cmdLog), 1U); // "No" sent nothing

    BroadcastBusMessage(bus::ShutdownNow); // the OS ends its session: the customer's windows close
    EXPECT_TRUE(ShuttingDown());
    EXPECT_EQ(bus.count(bus::CloseCustomerWindows), 1U);
}

TEST(SessionBar, TheAboutItemShowsOnlyWhenTheMakersServerAnswersWithItsGuid)
{
    struct Case
    {
        const char *name;
        QByteArray answer;
        bool silent;
        bool shown;
    };
    const Case cases[] = {
        {"the GUID", QByteArray(MakerWebCalls::AboutAnswer) + "\r\n", false, true},
        {"other text", "yes", false, false},
        {"no answer", {}, true, false},
    };
    LanguageTexts texts{QStringLiteral(QUAYLO_LANGUAGES_DIR)};
    texts.SetLanguage(QStringLiteral("English"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        FakeWebServer web;
        web.aboutBody = c.answer;
        web.silent = c.silent;
        TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
        module.LocalConfig.setFindServer(false);
        module.LocalConfig.setServer(QStringLiteral("127.0.0.1"));
        module.LocalConfig.setServerPort(server.port());
        module.LocalConfig.setWebServer(web.address());
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock"));
        TfrmMain bar(module, texts);
        EXPECT_FALSE(bar.aboutAction().isVisible());
        bool finished = false;
        module.WebCalls.OnFinished = [&](bool) { finished = true; };
        module.Loaded();
        module.Start();
        module.RemoteClient.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
        EXPECT_EQ(bar.aboutAction().isVisible(), c.shown);
        EXPECT_GE(web.requests.size(), 2U); // a dropped connection may be tried once more
        if (!c.shown)
            continue;
        EXPECT_EQ(bar.aboutAction().text(), QStringLiteral("About Quaylo"));
        QString said;
        module.ShowDialog = [&](const QString &text, DialogKind, DialogButtons) {
            said = text;
            return int(TfrmDialogs::mrOk);
        };
        bar.aboutAction().trigger();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Quaylo "))) << said.toStdString();
    }
}

TEST_F(SessionWindowsTest, TheCreditWarningCountsDownOncePerCountdown)
{
    TfrmCreditWarning warning(module, texts);
    warning.CountdownTimer().setInterval(60000); // steps by hand below
    connectWithProfile();
    startSession(stPrepaid);
    sendCost(61);
    EXPECT_FALSE(warning.isVisible());
    sendCost(60);
    ASSERT_TRUE(warning.isVisible());
    EXPECT_EQ(warning.ui().pbRestTime->maximum(), 60);
    EXPECT_EQ(warning.ui().lbRestTime->text(), QStringLiteral("Your credit lasts for  1 minutes and 0 seconds."));
    screenshot(warning, "credit-warning.png");
    warning.CountdownTimer().setInterval(1);
    warning.CountdownTimer().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return warning.ui().pbRestTime->value() <= 58; }, 2000));
    warning.CountdownTimer().setInterval(60000);
    warning.CountdownTimer().start();
    EXPECT_TRUE(warning.ui().lbRestTime->text().contains(QStringLiteral(" 0 minutes and 5")));

    warning.ui().btnClose->click();
    EXPECT_FALSE(warning.isVisible());
    sendCost(50);
    EXPECT_FALSE(warning.isVisible()); // closed: not again in this countdown
    sendCost(600);                     // topped up
    sendCost(45);
    EXPECT_TRUE(warning.isVisible());  // re-armed

    // A new session that starts low warns at once, although the last one latched.
    warning.ui().btnClose->click();
    startSession(stNone);
    startSession(stCode);
    sendCost(30);
    EXPECT_TRUE(warning.isVisible());

    // No time left (or a bad one from the wire) closes at the next step.
    warning.ui().btnClose->click();
    startSession(stNone);
    startSession(stUser);
    sendCost(-5);
    ASSERT_TRUE(warning.isVisible());
    EXPECT_EQ(warning.ui().pbRestTime->value(), 0);
    warning.CountdownTimer().setInterval(1);
    warning.CountdownTimer().start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !warning.isVisible(); }, 2000));

    // A postpaid session never warns; the end of a session closes the warning.
    startSession(stNone);
    startSession(stPostpaid);
    sendCost(10);
    EXPECT_FALSE(warning.isVisible());
}

TEST_F(SessionWindowsTest, TheStatusWindowNamesTheSessionAndDescribesTheSales)
{
    TfrmSessionInfo status(module, texts);
    connectWithProfile();
    struct KindCase
    {
        TSessionType kind;
        QString expected;
    };
    const KindCase kinds[] = {
        {stPostpaid, QStringLiteral("Pay afterwards")}, {stPrepaid, QStringLiteral("Prepaid")},
        {stUser, QStringLiteral("User account anna")},  {stCode, QStringLiteral("Codeanna")},
        {stEmployee, QStringLiteral("Staffanna")},       {stGuest, QStringLiteral("Guest")},
    };
    TSessionInfoRec info;
    info.AccountName = QStringLiteral("anna");
    info.StartTime = datetime::fromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5)));
    info.Duration = 3723 / 86400.0;
    info.RestTime = 60 / 86400.0;
    info.StartCredit = Currency::fromRaw(50000);
    info.RestCredit = Currency::fromRaw(20000);
    info.PayTotal = Currency::fromRaw(30000);
    for (const KindCase &c : kinds) {
        startSession(c.kind);
        status.show();
        ASSERT_TRUE(server.waitFor(cmdSessionInfo));
        EXPECT_EQ(status.ui().edRestCredit->text(), QStringLiteral("---"));
        status.SessionInfo(info);
        EXPECT_EQ(status.ui().edSessionType->text(), c.expected);
        EXPECT_EQ(status.ui().edDuration->text(), QStringLiteral("01:02:03 h"));
        EXPECT_EQ(status.ui().edPayTotal->text(), amount(30000));
        const bool credit = isPrepaidSession(c.kind);
        EXPECT_EQ(status.ui().edRestCredit->text(), credit ? amount(20000) : QStringLiteral("---"));
        EXPECT_EQ(status.ui().edRestDuration->text(), credit ? QStringLiteral("00:01:00 h") : QStringLiteral("---"));
        status.close();
        startSession(stNone);
    }
    startSession(stUser);
    status.show();
    info.FreeOfCharge = true;
    status.SessionInfo(info);
    EXPECT_EQ(status.ui().edRestDuration->text(), QStringLiteral("---")); // free of charge: no time left shown

    struct WareCase
    {
        TWareType type;
        QString expected;
    };
    const WareCase wares[] = {
        {wtProduct, QStringLiteral("3x Cola")},    {wtCode, QStringLiteral("Code Cola")},
        {wtPrint, QStringLiteral("Print Cola")},   {wtCredit, QStringLiteral("Credit Cola")},
        {wtMinutes, QStringLiteral("Minutes Cola")}, {wtApplication, QStringLiteral("Application Cola")},
        {wtUrl, QStringLiteral("Web address Cola")}, {wtAnother, QStringLiteral("Cola")},
        {wtCreditTransfer, QStringLiteral("Credit transfer Cola")},
    };
    TSaleList sales;
    for (const WareCase &c : wares) {
        TSaleRec sale;
        sale.WareName = QStringLiteral("Cola");
        sale.ReceiptDate = datetime::fromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 20)));
        sale.PayType = c.type == wtCredit ? ptCredit : c.type == wtCode ? ptCode : ptCash;
        sale.WareType = c.type;
        sale.Quantity = 3;
        sale.Amount = Currency::fromRaw(15000);
        EXPECT_EQ(status.describe(sale), c.expected);
        sales.append(sale);
    }
    status.TransList(sales);
    screenshot(status, "session-status.png");
    ASSERT_EQ(status.ui().sgTransactions->rowCount(), static_cast<int>(sales.size()));
    EXPECT_EQ(status.ui().sgTransactions->item(0, 3)->text(), amount(15000));
    startSession(stNone); // the session's end closes the window
    EXPECT_FALSE(status.isVisible());
}

TEST_F(SessionWindowsTest, TheTerminateDialogActsOnlyAfterThePassword)
{
    TfrmTerminate dialog(module, texts);
    module.LocalConfig.setPassword(md5Hex(QStringLiteral("geheim")));
    std::vector<QStringList> helperRuns;
    SetShutdownHelperLauncher([&](const QString &, const QStringList &arguments) {
        helperRuns.push_back(arguments);
        return true;
    });
    struct Case
    {
        QRadioButton *Ui::TfrmTerminate::*choice;
        std::uint32_t announced; // 8: the kiosk quits; 1, 2, 3: the system action
        const char *helperAction;
    };
    const Case cases[] = {
        {&Ui::TfrmTerminate::rbCloseMervane, bus::QuitProgram, nullptr},
        {&Ui::TfrmTerminate::rbShutdownComputer, bus::ShutdownNow, "s"},
        {&Ui::TfrmTerminate::rbRestartComputer, bus::RestartNow, "r"},
        {&Ui::TfrmTerminate::rbLogOffWindows, bus::LogOffNow, "l"},
    };
    for (const Case &c : cases) {
        SetShuttingDown(false);
        helperRuns.clear();
        dialog.show();
        Ui::TfrmTerminate &ui = dialog.ui();
        EXPECT_TRUE(ui.rbCloseMervane->isChecked());
        (ui.*c.choice)->setChecked(true);
        ui.edPassword->setText(QStringLiteral("falsch"));
        ui.btnExecute->click();
        EXPECT_TRUE(ui.lbWrongPassword->isVisible());
        EXPECT_TRUE(dialog.isVisible());
        if (c.announced == bus::QuitProgram)
            screenshot(dialog, "terminate.png");
        ui.edPassword->setText(QStringLiteral(" geheim "));
        EXPECT_FALSE(ui.lbWrongPassword->isVisible()); // hidden again on the next change
        const std::size_t before = bus.count(c.announced);
        QTest::keyClick(ui.edPassword, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(bus.count(c.announced), before + 1) << c.announced;
        if (c.helperAction) {
            ASSERT_EQ(helperRuns.size(), 1U);
            EXPECT_EQ(helperRuns[0].value(0), QLatin1String(c.helperAction));
        } else {
            EXPECT_TRUE(helperRuns.empty());
        }
    }
    SetShutdownHelperLauncher(nullptr);

    dialog.AutoCloseTimer().setInterval(20);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000)); // nobody acted
}

// Anyone at the keyboard may guess: five wrong passwords lock the dialog, each further one twice as long.
TEST_F(SessionWindowsTest, TheTerminateDialogLocksAfterFiveWrongPasswordsAndLongerAfterEachFurtherOne)
{
    TfrmTerminate dialog(module, texts);
    module.LocalConfig.setPassword(md5Hex(QStringLiteral("geheim")));
    qint64 now = 1000;
    dialog.Attempts().SteadyMs = [&now] { return now; };
    Ui::TfrmTerminate &ui = dialog.ui();
    const auto tryPassword = [&](const char *password) {
        ui.edPassword->setText(QString::fromLatin1(password));
        ui.btnExecute->click();
    };
    dialog.show();
    for (int i = 0; i < 5; ++i)
        tryPassword("falsch");
    EXPECT_EQ(dialog.Attempts().RemainingLockMs(), 60000);
    EXPECT_TRUE(ui.lbWrongPassword->isVisible());
    EXPECT_EQ(ui.lbWrongPassword->text(), QStringLiteral("! Too many wrong passwords. Please wait 60 s."));

    const std::size_t quits = bus.count(bus::QuitProgram);
    now += 59000;
    tryPassword("geheim"); // not taken during the wait
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.lbWrongPassword->text(), QStringLiteral("! Too many wrong passwords. Please wait 1 s."));
    now += 1000;
    tryPassword("falsch");
    EXPECT_EQ(dialog.Attempts().RemainingLockMs(), 120000);
    now += 120000;
    tryPassword("geheim");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(bus.count(bus::QuitProgram), quits + 1);

    SetShuttingDown(false);
    dialog.show();
    tryPassword("falsch");
    EXPECT_EQ(dialog.Attempts().RemainingLockMs(), 0) << "the right password starts afresh";
    EXPECT_EQ(ui.lbWrongPassword->text(), QStringLiteral("! Wrong password. Please try again."));
    dialog.close();
}

namespace {

// Records what the stack hands the backend.
class RecordingStacking : public platform::WindowStacking
{
public:
    explicit RecordingStacking(std::vector<std::vector<std::uintptr_t>> &stacks) : m_stacks(stacks) {}
    void setStack(const std::vector<std::uintptr_t> &windows) override { m_stacks.push_back(windows); }
    int eventDescriptor() const override { return -1; }
    int processEvents() override { return 0; }

private:
    std::vector<std::vector<std::uintptr_t>> &m_stacks;
};

} // namespace

TEST(KioskWindowStack, HandsTheShownWindowsOnLayerByLayer)
{
    std::vector<std::vector<std::uintptr_t>> stacks;
    KioskWindowStack stack(std::make_unique<RecordingStacking>(stacks));
    QWidget logon, bar, status, box;
    // Added out of their order: the layers decide.
    stack.add(&box, KioskWindowStack::Dialogs);
    stack.add(&status, KioskWindowStack::SessionWindows);
    stack.add(&bar, KioskWindowStack::SessionBar);
    stack.add(&logon, KioskWindowStack::LogonScreen);
    const auto id = [](QWidget &w) { return static_cast<std::uintptr_t>(w.winId()); };

    logon.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stacks.empty() && stacks.back().size() == 1; }, 2000));
    EXPECT_EQ(stacks.back(), std::vector<std::uintptr_t>{id(logon)});

    // One pass of shows and hides is handed over once.
    const std::size_t before = stacks.size();
    logon.hide();
    bar.show();
    box.show();
    status.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stacks.size() > before; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(stacks.size(), before + 1);
    EXPECT_EQ(stacks.back(), (std::vector<std::uintptr_t>{id(bar), id(status), id(box)}));
    EXPECT_EQ(stack.shown(), (std::vector<QWidget *>{&bar, &status, &box}));
}
