#include "kiosk/TdmModule.h"
#include "kiosk/windows/GeometryDump.h"
#include "kiosk/windows/TfrmLog.h"
#include "platform/MemoryRegistry.h"
#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "profile/ProfileConstants.h"
#include "support/FakeDrives.h"
#include "protocol/ProtocolConstants.h"

#include "ui_TfrmLog.h"

#include "support/FakeServer.h"
#include "support/BusRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/ReadOnlyFolder.h"

using namespace quaylo;

namespace {

class LogonScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        write(QStringLiteral("English"),
              "[3]\r\n12=Please pay at the desk\r\n13=No connection to the server~n~Please wait\r\n"
              "14=Out of service\r\n15=Removable media are not allowed\r\n20=Quaylo\r\n"
              "21=Create and print a prepaid code\r\n22=Insert coins\r\n23=Choose an amount\r\n24=Ask the staff\r\n"
              "25=Create code\r\n28=No money taken now\r\n");
        write(QStringLiteral("Deutsch"), "[3]\r\n25=Code Erstellen\r\n");
        write(QStringLiteral("English.ico"), "");
        write(QStringLiteral("Deutsch.ico"), "");
        module.LocalConfig.setFindServer(false);
        module.LocalConfig.setServer(QStringLiteral("127.0.0.1"));
        module.LocalConfig.setServerPort(server.port());
        module.LocalConfig.setPaymentDevice(0); // the on-screen virtual device
        module.RemoteClient.setReconnectInterval(60000);
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock"));
        module.Loaded();
        screen = std::make_unique<TfrmLog>(module, texts);
        screen->resize(1280, 800);
        screen->show();
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(languages.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void connectAndRegister(bool active = true)
    {
        module.Start();
        module.RemoteClient.CheckConnection();
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        const QString profile = QStringLiteral("<MervaneConfiguration xmlns=\"%1\"><Active>%2</Active></MervaneConfiguration>")
                                    .arg(QLatin1String(ProfileNamespace), active ? QStringLiteral("True") : QStringLiteral("False"));
        server.send(cmdMervaneXML, scrambleText(toWindows1252(profile), DefaultProfileKey, ScrambleDirection::Encode));
        ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.ProfileReceived(); }, 5000));
    }

    void screenshot(const char *name)
    {
        screen->grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    QTemporaryDir languages;
    LanguageTexts texts{languages.path()};
    FakeServer server;
    TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
    std::unique_ptr<TfrmLog> screen;
};

} // namespace

TEST_F(LogonScreenTest, ThePageFollowsTheLinkTheProfileAndTheMedia)
{
    EXPECT_EQ(screen->currentPage(), LogonPage::DisconnectedClient);
    EXPECT_EQ(screen->ui().lbDisconnectedClient->text(), QStringLiteral("No connection to the server\r\nPlease wait"));
    screenshot("logon-disconnected.png");
    connectAndRegister();
    EXPECT_EQ(screen->currentPage(), LogonPage::Logs);
    EXPECT_TRUE(module.MervaneDocument.Mervane().Skin.LogonPageSkin.Visible); // no session: the screen is in front
    BroadcastBusMessage(bus::RemovableMediumBlocked);
    EXPECT_EQ(screen->currentPage(), LogonPage::DisabledUsb);
    screenshot("logon-media-blocked.png");
    BroadcastBusMessage(bus::RemovableMediumReleased);
    EXPECT_EQ(screen->currentPage(), LogonPage::Logs);
    server.connection->connection()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->currentPage() == LogonPage::DisconnectedClient; }, 5000));
}

TEST_F(LogonScreenTest, ASessionToSettleShowsItsPageAboveEverythingButBlockedMedia)
{
    connectAndRegister();
    server.send(cmdLog, QByteArray(1, static_cast<char>(stPostpaid)));
    server.send(cmdLogOut, QByteArray(1, '\1'));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->currentPage() == LogonPage::BillableSession; }, 5000));
    EXPECT_TRUE(screen->isVisible()); // bus 31 shows the screen
    screenshot("logon-billable.png");
    BroadcastBusMessage(bus::RemovableMediumBlocked);
    EXPECT_EQ(screen->currentPage(), LogonPage::DisabledUsb);
}

TEST_F(LogonScreenTest, ASessionHidesTheScreenAndItsEndShowsItAgain)
{
    connectAndRegister();
    server.send(cmdLog, QByteArray(1, static_cast<char>(stCode)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isVisible(); }, 5000));
    server.send(cmdLog, QByteArray(1, static_cast<char>(stNone)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->isVisible(); }, 5000));
    EXPECT_EQ(screen->currentPage(), LogonPage::Logs);
    screen->showMinimized(); // refused while locked
    QTest::qWait(20);
    EXPECT_FALSE(screen->isMinimized());
}

TEST_F(LogonScreenTest, AnInactiveProfileShowsTheOutOfServicePage)
{
    connectAndRegister(false);
    EXPECT_EQ(screen->currentPage(), LogonPage::DeactivatedClient);
    screenshot("logon-out-of-service.png");
}

TEST_F(LogonScreenTest, TheVirtualDeviceStartsAtItsMinimumAndStopsAtItsMaximum)
{
    connectAndRegister();
    // The profile's arrival normalises the amount: the minimum, 1.00.
    EXPECT_EQ(module.CoinMachine.Credit(), Currency::fromUnits(1));
    EXPECT_TRUE(screen->ui().pnlAddCredit->isVisible());
    EXPECT_EQ(screen->ui().lbPaymentDeviceCreditInfo->text(), QStringLiteral("Choose an amount"));
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(screen->ui().btnAddCredit, Qt::LeftButton);
    EXPECT_EQ(module.CoinMachine.Credit(), Currency::fromUnits(5));
    EXPECT_EQ(screen->ui().lbCredit->text().remove(QStringLiteral("\u20AC")).trimmed().remove(u',').remove(u'.'),
              QStringLiteral("500"));
    screenshot("logon-main.png");
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(screen->ui().btnAddDebit, Qt::LeftButton);
    EXPECT_EQ(module.CoinMachine.Credit(), Currency::fromUnits(1));
}

TEST_F(LogonScreenTest, WhileTheJournalCannotBeWrittenTheCustomerIsToldNoMoneyIsTaken)
{
    QUAYLO_SKIP_WITHOUT_READ_ONLY_FOLDERS();
    QTemporaryDir folder;
    module.CoinMachine.setJournal(std::make_shared<MoneyJournal>(folder.filePath(QStringLiteral("journal.db"))));
    module.CoinMachine.setJournalRetryInterval(50);
    connectAndRegister();
    const Currency credit = module.CoinMachine.Credit();
    // Installed language files are readable by everyone, also by whoever the guard below makes us.
    QFile::setPermissions(languages.path(), QFile::permissions(languages.path()) | QFile::ReadOther | QFile::ExeOther);
    {
        ReadOnlyFolder readOnly(folder.path());
        module.CoinMachine.AcceptDeviceMoney(Currency::fromUnits(2), QStringLiteral("coin"), 3);
        EXPECT_EQ(screen->ui().lbPaymentDeviceCreditInfo->text(), QStringLiteral("No money taken now"));
        EXPECT_FALSE(screen->ui().btnAddCredit->isEnabled());
        EXPECT_TRUE(screen->ui().btnCreateNewCode->isEnabled()); // the money held can still buy a code
        EXPECT_EQ(module.CoinMachine.Credit(), credit + Currency::fromUnits(2));
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return module.CoinMachine.TakesMoney(); }, 3000));
    EXPECT_EQ(screen->ui().lbPaymentDeviceCreditInfo->text(), QStringLiteral("Choose an amount"));
    EXPECT_TRUE(screen->ui().btnAddCredit->isEnabled());
}

TEST_F(LogonScreenTest, TheCreateButtonWantsCreditAndRestsAfterAPress)
{
    EXPECT_FALSE(screen->ui().btnCreateNewCode->isEnabled()); // no credit
    connectAndRegister();
    ASSERT_TRUE(screen->ui().btnCreateNewCode->isEnabled());
    screen->CreateNewCodeTimer().setInterval(50);
    QTest::mouseClick(screen->ui().btnCreateNewCode, Qt::LeftButton);
    EXPECT_FALSE(screen->ui().btnCreateNewCode->isEnabled());
    ASSERT_TRUE(server.waitFor(cmdCreateCodeFromCredit));
    EXPECT_TRUE(QTest::qWaitFor([this] { return screen->ui().btnCreateNewCode->isEnabled(); }, 5000));
}

TEST_F(LogonScreenTest, FlagsNameTheirLanguagesAndSwitchIt)
{
    std::vector<QString> captions;
    for (const TvnBgButton *button : screen->flagButtons())
        captions.push_back(button->text());
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Deutsch"), QStringLiteral("English")}));
    EXPECT_EQ(screen->ui().btnCreateNewCode->text(), QStringLiteral("Create code"));
    QTest::mouseClick(screen->flagButtons()[0], Qt::LeftButton);
    EXPECT_EQ(texts.CurrentLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(screen->ui().btnCreateNewCode->text(), QStringLiteral("Code Erstellen"));
    EXPECT_EQ(screen->ui().lbQuayloTitle->text(), QString()); // the German file lacks it: empty
}

TEST_F(LogonScreenTest, AProfileArrivingWhileItIsShownOpensNothing)
{
    auto drives = std::make_unique<test::FakeDrives>();
    test::FakeDrives &fake = *drives;
    module.setDrives(std::move(drives));
    BusRecorder bus;
    connectAndRegister(); // its profile wants neither Ctrl+Alt+Del nor the CD drive locked
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), bus::AllowCtrlAltDel), 0) << "Ctrl+Alt+Del was switched on and off again";
    EXPECT_EQ(fake.requests, std::vector<std::string>{"D lock"});

    fake.plug("E:");
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), bus::RemovableMediumBlocked), 0) << "the profile does not block media";
}

TEST_F(LogonScreenTest, IsLockedWhileTheProgramRuns)
{
    screen->close();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("{C56A08C9-6AD1-49C2-BBCE-838333873DAE}"));
}

TEST_F(LogonScreenTest, ItsScreenSaverRunsOnlyWhileItIsShownAndWakesOnInput)
{
    BusRecorder bus;
    screen->ScreenSaver().setIdleTime(40);
    screen->ScreenSaver().Reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->ScreenSaver().Running(); }, 5000));
    EXPECT_EQ(bus.count(bus::ScreenSaverStarted), 1U);
    screen->ScreenSaver().setIdleTime(60000);
    QTest::keyClick(screen.get(), Qt::Key_Space);
    EXPECT_FALSE(screen->ScreenSaver().Running());
    EXPECT_EQ(bus.count(bus::ScreenSaverStopped), 1U);
    screen->hide();
    EXPECT_FALSE(screen->ScreenSaver().Enabled());
    EXPECT_EQ(bus.codes.back(), bus::LogonScreenHidden);
}

TEST_F(LogonScreenTest, ALocalSkinColoursTheStateTextsAndTheFlags)
{
    QTemporaryDir skin;
    const QString picture = QDir(skin.path()).filePath(QStringLiteral("middle.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    const QColor red(255, 0, 0);
    module.LocalConfig.setFontColor2(0x0000FF); // stored as 0x00BBGGRR

    module.LocalConfig.setBackground2(QDir(skin.path()).filePath(QStringLiteral("missing.png")));
    TfrmLog unskinned(module, texts);
    unskinned.ensurePolished();
    EXPECT_NE(unskinned.ui().lbDisconnectedClient->palette().color(QPalette::WindowText), red);
    EXPECT_NE(unskinned.flagButtons()[0]->palette().color(QPalette::ButtonText), red);

    module.LocalConfig.setBackground2(picture);
    TfrmLog skinned(module, texts);
    skinned.ui().lbDisconnectedClient->ensurePolished();
    EXPECT_EQ(skinned.ui().lbDisconnectedClient->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(skinned.flagButtons()[0]->palette().color(QPalette::ButtonText), red);
}

TEST_F(LogonScreenTest, ThePanelsKeepTheirPlaceAndTheStatePagesAreCentredAtAnySize)
{
    connectAndRegister();
    Ui::TfrmLog &ui = screen->ui();
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(1921, 1081)}) {
        screen->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui.pnlLogsMiddle->height() == size.height() - 73; }, 2000)) << size.width();
        const int middle = ui.pnlLogsMiddle->height();
        const QWidget *panel = ui.pnlPaymentDeviceCredit;
        const QWidget *language = ui.pnlLanguage;
        EXPECT_EQ(ui.pnlLogsMiddle->y(), 73);
        EXPECT_EQ(panel->size(), QSize(615, 337));
        EXPECT_EQ(panel->pos(), QPoint((size.width() - 393) / 2, (middle - 337) / 2)) << size.width();
        EXPECT_EQ(language->pos(), QPoint((size.width() - 393) / 2 - language->width() - 60, (middle - language->height()) / 2))
            << size.width();
    }
    server.connection->connection()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->currentPage() == LogonPage::DisconnectedClient; }, 5000));
    QTest::qWait(0);
    const QWidget *picture = screen->ui().imgDisconnectedClient;
    const QWidget *text = screen->ui().lbDisconnectedClient;
    EXPECT_EQ(picture->width(), 1081 / 5);
    EXPECT_EQ(picture->x(), (1921 - picture->width()) / 2);
    EXPECT_EQ(text->x() * 2 + text->width(), 1921); // centred
    EXPECT_LT(picture->geometry().bottom(), text->y());
}

TEST_F(LogonScreenTest, TheGeometryFileNamesEveryShownControlWhereItIsOnTheScreen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("geometry.txt"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("TfrmLog btnCreateNewCode 1 2 3 4\n"); // left by an earlier run
    stale.close();
    screen->move(0, 0);
    GeometryDump dump(path);
    connectAndRegister();

    const auto lines = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto lineOf = [&](const QWidget *widget) {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        return QStringLiteral("TfrmLog %1 %2 %3 %4 %5\n")
            .arg(widget->objectName())
            .arg(at.x())
            .arg(at.y())
            .arg(widget->width())
            .arg(widget->height());
    };
    Ui::TfrmLog &ui = screen->ui();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().contains(lineOf(ui.btnCreateNewCode)); }, 2000)) << qPrintable(lines());
    EXPECT_TRUE(lines().contains(lineOf(screen.get())));
    EXPECT_TRUE(lines().contains(lineOf(ui.btnAddCredit)));
    EXPECT_TRUE(lines().contains(QStringLiteral(" btnFlagEnglish ")));
    EXPECT_FALSE(lines().contains(QStringLiteral(" lbDisconnectedClient "))); // on a page not shown
    EXPECT_FALSE(lines().contains(QStringLiteral(" 1 2 3 4")));

    // A move is written; so is the page that takes the screen.
    screen->resize(1024, 768);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().contains(lineOf(ui.pnlPaymentDeviceCredit)) && ui.pnlLogsMiddle->width() == 1024; },
                                2000));
    server.connection->connection()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().contains(lineOf(ui.lbDisconnectedClient)); }, 5000)) << qPrintable(lines());
    EXPECT_FALSE(lines().contains(QStringLiteral(" btnCreateNewCode ")));
}
