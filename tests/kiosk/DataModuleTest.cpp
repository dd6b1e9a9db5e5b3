/*
 * Tests the kiosk's data module from outside: a fake server in the same process sends it commands,
 * bus messages tell it of sessions, restarts and the end of the program, and the tests watch the
 * dialogs, print commands, acceptor states and credit that follow. A running module is configured
 * first, then gets Loaded() and Start(), and is then registered by the server; the acceptors come
 * on only after that. Server commands arrive through the event loop, so the tests wait for a
 * condition before they check, while bus messages are handled before the broadcast returns. The
 * coin tests add a simulated device and a journal file that outlives the module.
 */
#include "kiosk/ServerErrorTexts.h"
#include "kiosk/TdmModule.h"
#include "platform/MemoryRegistry.h"
#include "SimulatedLine.h"

#include "support/FakeServer.h"
#include "support/BusRecorder.h"
#include "support/ReadOnlyFolder.h"

#include "support/FakeDesktop.h"
#include "support/FakeSpooler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quaylo;

namespace {

// One recorded dialog, here with its buttons, since an error must offer OK and nothing else.
struct Shown
{
    QString text;
    DialogKind kind;
    DialogButtons buttons;
};

// A module connected to the fake server and registered there. Its settings do not allow the
// acceptors yet, and its dialogs end up in shown instead of on the screen.
class DataModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // English texts for the server errors, with key 7 left blank.
        QFile english(QDir(languages.path()).filePath(QStringLiteral("English")));
        ASSERT_TRUE(english.open(QIODevice::WriteOnly));
        // Section 2 is where the module looks up server errors. Key 7 is blank and key 6 is
        // missing, which gives the tests two different ways of having no text.
        english.write("[2]\r\n1=Wrong user name\r\n3=Wrong code\r\n7=   \r\n");
        english.close();
        module.LocalConfig.setFindServer(false);
        module.LocalConfig.setServer(QStringLiteral("127.0.0.1"));
        module.LocalConfig.setServerPort(server.port());
        // Much longer than a wait in these tests, so a lost link stays lost until
        // CheckConnection() is called.
        module.RemoteClient.setReconnectInterval(60000);
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock")); // no service in these tests
        module.ShowDialog = [this](const QString &text, DialogKind kind, DialogButtons buttons) {
            shown.push_back({text, kind, buttons});
            return 1;
        };
        module.Loaded();
        module.Start();
        module.RemoteClient.CheckConnection();
        // Two separate steps: the fake server can send the registration only once it has a
        // connection, and the kiosk counts as registered only when that command has come in.
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.Registered(); }, 5000));
    }

    // The module uses the texts, and these use the folder, so the three have to be declared in
    // this order.
    QTemporaryDir languages;
    LanguageTexts texts{languages.path()};
    FakeServer server;
    TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
    std::vector<Shown> shown;
};

// The payload of the error and session commands, which is a single byte.
QByteArray byte(int value)
{
    return QByteArray(1, static_cast<char>(value));
}

} // namespace

TEST(ServerErrorTexts, EachErrorHasItsKeyOrNone)
{
    // Several errors may share a key, as both kinds of missing credit do under 4. Key 0 means that
    // there is no text, and a value made by a cast, such as 200, must end there too.
    const std::pair<TvnError, int> cases[] = {
        {errIncorrectUserName, 1}, {errIncorrectPassword, 2}, {errIncorrectCode, 3},      {errNoMinCredit, 4},
        {errZeroCredit, 4},        {errDisabledAccount, 5},   {errExpiredAccount, 6},     {errAccountInUse, 7},
        {errClientInUse, 0},       {errGuidInUse, 0},         {errNotAvailableSession, 0}, {errNoMinCodeCredit, 8},
        {errZeroCodeCredit, 8},    {errDisabledCodeAccount, 9}, {errExpiredCodeAccount, 10}, {errCodeAccountInUse, 11},
        {errUserNameExists, 12},   {errNone, 0},              {static_cast<TvnError>(200), 0},
    };
    for (const auto &[error, key] : cases)
        EXPECT_EQ(serverErrorKey(error), key) << enumName(error).toStdString();
}

TEST_F(DataModuleTest, AServerErrorIsShownOutsideTheNetworkEventInTheCurrentLanguage)
{
    server.send(cmdError, byte(errIncorrectCode));
    // Accepts either state, because the dialog may already have come. The timer lets the command's
    // handler return first; the dialog then opens from the event loop and does not hold up the
    // connection while it is open.
    ASSERT_TRUE(QTest::qWaitFor([this] { return module.TimerError.isActive() || !shown.empty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shown.empty(); }, 5000));
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text, QStringLiteral("Wrong code"));
    EXPECT_EQ(shown[0].kind, dkError);
    EXPECT_EQ(shown[0].buttons, DialogButtons(dbOk));
}

TEST_F(DataModuleTest, ErrorsWithoutAnyTextShowNothing)
{
    int handled = 0;
    // Counts the commands as they are handled. Without it, an empty shown could simply mean that
    // nothing had arrived yet.
    module.RemoteClient.OnSessionCommand = [&](TRemoteClient &, TSessionCommand) { ++handled; };
    // One error each for key 0, a blank text and a missing key.
    for (const TvnError error : {errClientInUse, errAccountInUse /* blank text */, errExpiredAccount /* no key */}) {
        server.send(cmdError, byte(error));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled == 3; }, 5000));
    EXPECT_FALSE(module.TimerError.isActive()); // nothing waits to be shown
    EXPECT_TRUE(shown.empty());
}

TEST_F(DataModuleTest, OfTwoQuickStaffMessagesOnlyTheLaterIsShown)
{
    module.Timer.setInterval(200); // both arrive well inside it
    server.send(cmdMessage, encodeRecord(TMessageRec{QString(), QStringLiteral("first")}));
    server.send(cmdMessage, encodeRecord(TMessageRec{QString(), QStringLiteral("second")}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shown.empty(); }, 5000));
    EXPECT_FALSE(module.Timer.isActive()); // nothing more waits to be shown
    // With the timer stopped and one dialog recorded, the first message was replaced and is not
    // merely late.
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text, QStringLiteral("second"));
    EXPECT_EQ(shown[0].kind, dkStaffMessage);
}

TEST_F(DataModuleTest, ANewCodeIsPrintedAndTheDeviceAmountNormalised)
{
    std::vector<QString> steps;
    // Both callbacks write to the same list, so their order is checked as well: the receipt comes
    // before the amount is normalised.
    module.PrintCodeReceipt = [&](const QString &code, Currency credit) {
        steps.push_back(QStringLiteral("print %1 %2").arg(code, credit.toString()));
    };
    module.NormalizeDeviceAmount = [&] { steps.push_back(QStringLiteral("normalise")); };
    server.send(cmdQuayloCode, encodeRecord(TQuayloCode{QStringLiteral("ABCD2345XY"), Currency::fromRaw(25000)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() == 2; }, 5000));
    EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("print ABCD2345XY 2.50"), QStringLiteral("normalise")}));
}

TEST_F(DataModuleTest, BusMessagesStopQuitAndResetTheLanguage)
{
    int quits = 0;
    // Replaced so that the message is counted and does not end the test program.
    module.Quit = [&] { ++quits; };
    BroadcastBusMessage(bus::QuitProgram);
    EXPECT_EQ(quits, 1);

    module.LocalConfig.setQuayloDefaultLanguage(QStringLiteral("Deutsch"));
    texts.SetLanguage(QStringLiteral("Fran\u00E7ais")); // the customer's choice
    // The end of a session brings back the configured language, so the next customer does not
    // start with the last one's choice.
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(texts.CurrentLanguage(), QStringLiteral("Deutsch"));

    EXPECT_TRUE(module.RemoteClient.Active());
    // The module goes offline as soon as the restart is announced, without waiting to learn
    // whether the system carries it out.
    BroadcastBusMessage(bus::RestartNow);
    EXPECT_FALSE(module.RemoteClient.Active());
    // The system refused the restart: the terminal goes back online.
    BroadcastBusMessage(bus::SystemActionFailed);
    EXPECT_TRUE(module.RemoteClient.Active());
}

TEST_F(DataModuleTest, TheEndOfASessionCancelsThePrintJobsAndTheProfileDecidesTheRest)
{
    BusRecorder recorder;
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(recorder.count(bus::CancelAllPrintJobs), 1U) << "all jobs go until a profile says otherwise";

    // From here on a profile decides: its windows are to be closed, and only held jobs are to be
    // cancelled, so the message for all jobs must no longer appear.
    TLogout fromProfile;
    fromProfile.CloseWindows = true;
    fromProfile.PrintJobsAction = patCancelPaused;
    module.LogOut.LogOut = fromProfile;
    // Leaves only what the second end of a session brings.
    recorder.codes.clear();
    BroadcastBusMessage(bus::SessionEnded);
    // The module hears bus 10 before this later listener, so its own broadcasts come first here.
    EXPECT_EQ(recorder.codes, (std::vector<std::uint32_t>{bus::CloseCustomerWindows, bus::CancelPausedPrintJobs, bus::SessionEnded}));
}

TEST_F(DataModuleTest, PrintCommandsAreCarriedOutAndReportedToTheService)
{
    auto owned = std::make_unique<test::FakeSpooler>();
    // setSpooler() takes the ownership away, so the test keeps this reference to look into the
    // fake afterwards. It is good only while the module holds the spooler.
    test::FakeSpooler &spooler = *owned;
    const auto localJob = [](std::uint32_t id, std::uint32_t status) {
        platform::SpoolJob job;
        job.id = id;
        job.printer = "Laser";
        job.machine = "localhost";
        job.status = status;
        return job;
    };
    // Job 5 is held and job 6 is not, so a command for held jobs must touch 5 alone.
    spooler.jobList = {localJob(5, platform::jobstatus::Paused), localJob(6, 0)};
    module.setSpooler(std::move(owned));
    ASSERT_TRUE(module.PrintersMonitor());
    EXPECT_TRUE(spooler.watching);
    // The numbers are compared with this one, so it does not matter how many commands went out
    // earlier.
    const qint32 before = module.ServiceLink.PrintCommandRecord().Sequence;

    // A held job released: the job and its printer, and the service told with the next number.
    module.PrintersMonitor()->PrintControl().RequestResume(QStringLiteral("Laser"), 5);
    // Releasing a job also resumes its printer, which is listed with 0 in place of a job number.
    EXPECT_EQ(spooler.done, (std::vector<std::string>{"release Laser 5", "resume-printer Laser 0"}));
    EXPECT_EQ(module.ServiceLink.PrintCommandRecord(), (TPrintCommandRec{before + 1, QStringLiteral("Laser"), QString(), 5, pcResume}));

    // The session's end with "cancel paused": the reserved name stands for the whole machine.
    spooler.done.clear();
    BroadcastBusMessage(bus::CancelPausedPrintJobs);
    // The spooler gets the cancelling of the one held job, while the service gets a single record
    // with job 0 that covers them all.
    EXPECT_EQ(spooler.done, (std::vector<std::string>{"cancel Laser 5"}));
    EXPECT_EQ(module.ServiceLink.PrintCommandRecord(),
              (TPrintCommandRec{before + 2, QLatin1String(CancelPausedPrinterName), QString(), 0, pcDelete}));
}

TEST_F(DataModuleTest, TheCompanionIsWatchedFromTheStartAndClosedWithTheKiosk)
{
    auto desktop = std::make_unique<test::FakeDesktop>();
    test::FakeDesktop &windows = *desktop;
    // The companion already has a window on the fake desktop, so there is something to close at
    // the end.
    windows.add(9, "/opt/quaylo/qycontrol", "{6BC35704-7B30-4F09-8B49-20151EAF8E1D}");
    module.setWindowSystem(std::move(desktop));
    ASSERT_TRUE(module.ProgramControl());
    EXPECT_EQ(module.ProgramControl()->Interval(), 100);
#ifdef Q_OS_WIN
    EXPECT_TRUE(module.ProgramControl()->DefaultExeName.endsWith(QStringLiteral("/QYControl.exe")));
#else
    EXPECT_TRUE(module.ProgramControl()->DefaultExeName.endsWith(QStringLiteral("/qycontrol")));
#endif
    // SetUp() has called this before, but without this window system. The watch begins with this
    // second call.
    module.Start();
    EXPECT_TRUE(module.ProgramControl()->Enabled());

    module.Quit = [] {};
    BroadcastBusMessage(bus::QuitProgram);
    EXPECT_FALSE(module.ProgramControl()->Enabled());
    EXPECT_FALSE(windows.closed.empty()) << "the companion was asked to close";
}

TEST_F(DataModuleTest, AcceptorsFollowTheLinkTheRegistrationAndTheSession)
{
    EXPECT_FALSE(module.Acceptors.CoinAcceptorWanted()); // not allowed by the settings
    module.LocalConfig.setAllowCoinAcceptor(true);
    module.LocalConfig.setAllowBillAcceptor(true);
    // The message makes the module look at the changed settings again.
    BroadcastBusMessage(bus::ServerConnected);
    EXPECT_TRUE(module.CoinAcceptor.Active());
    EXPECT_TRUE(module.BillAcceptor.Active());

    // Each session type with the state expected of both acceptors. stNone comes last and leaves
    // them on, so that the loss of the link below has something to switch off.
    const std::pair<TSessionType, bool> sessions[] = {
        {stPostpaid, false}, {stPrepaid, true}, {stEmployee, false}, {stUser, true},
        {stGuest, false},    {stCode, true},    {stNone, true},
    };
    for (const auto &[session, on] : sessions) {
        server.send(cmdLog, byte(session));
        ASSERT_TRUE(QTest::qWaitFor([&] { return module.RemoteClient.SessionType() == session; }, 5000));
        EXPECT_EQ(module.CoinAcceptor.Active(), on) << enumName(session).toStdString();
        EXPECT_EQ(module.BillAcceptor.Active(), on) << enumName(session).toStdString();
    }

    // Link lost, then back but not yet registered, then registered.
    module.RemoteClient.setWatchdogInterval(100); // no pings come: the link drops
    ASSERT_TRUE(QTest::qWaitFor([this] { return !module.RemoteClient.Online(); }, 5000));
    EXPECT_FALSE(module.CoinAcceptor.Active());
    // Set back before the kiosk reconnects, because the short watchdog would soon drop the new
    // link too.
    module.RemoteClient.setWatchdogInterval(60000);
    module.RemoteClient.CheckConnection();
    // The kiosk may see the new link before the fake server does, and the server cannot send
    // without its own end of it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.Online() && server.connection; }, 5000));
    EXPECT_FALSE(module.CoinAcceptor.Active());
    server.send(cmdRegistration);
    ASSERT_TRUE(QTest::qWaitFor([this] { return module.RemoteClient.Registered(); }, 5000));
    // Coming online was not enough; the registration is what switches the acceptor on again.
    EXPECT_TRUE(module.CoinAcceptor.Active());

    // Only the coin acceptor is allowed now.
    module.LocalConfig.setAllowBillAcceptor(false);
    BroadcastBusMessage(bus::ScreenSaverStarted);
    EXPECT_TRUE(module.CoinAcceptor.Active());
    EXPECT_FALSE(module.BillAcceptor.Active());
}

TEST(DataModule, CoinsFromTheConfiguredAcceptorReachTheCreditAndTheJournal)
{
    QTemporaryDir dir;
    LanguageTexts texts{dir.path()};
    FakeServer server;
    sim::SimulatedDevice device(sim::SimulatedDevice::Kind::Coin, {true, 1, 20});
    sim::SimulatedLine line(device, {});
    auto registry = std::make_shared<platform::MemoryRegistry>();
    const QString journalPath = dir.filePath(QStringLiteral("journal.db"));
    {
        // Exists only to write the settings into the shared registry. It is gone before the module
        // is made, which reads them from there as it would at a start of the program.
        TvnLocalConfig config{nullptr, registry};
        config.setFindServer(false);
        config.setServer(QStringLiteral("127.0.0.1"));
        config.setAllowCoinAcceptor(true);
        config.setCoinCom(line.devicePath());
        // One entry for each channel, with -1 for on and 0 for off: channels 1 and 3 are on, worth
        // 0.50 and 2.00.
        config.setAllowCoins(QStringLiteral("-1|0|-1"));
        config.setValueCoins(QStringLiteral("0.5|1|2"));
        config.setBillCom(QStringLiteral("/dev/null-bill"));
        config.setAllowBills(QStringLiteral("-1"));
        config.setValueBills(QStringLiteral("5"));
    }
    int counterAfterTwoCoins = -1;
    {
        TdmModule module{nullptr, registry, &texts};
        module.LocalConfig.setServerPort(server.port());
        module.ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock"));
        module.CoinMachine.setJournal(std::make_shared<MoneyJournal>(journalPath));
        module.Loaded();
        EXPECT_EQ(module.CoinAcceptor.Port(), line.devicePath());
        EXPECT_EQ(module.CoinAcceptor.EnabledCanals(), QStringLiteral("-1|0|-1"));
        EXPECT_EQ(module.CoinAcceptor.AmountCanals(), QStringLiteral("0.5|1|2"));
        EXPECT_EQ(module.BillAcceptor.Port(), QStringLiteral("/dev/null-bill"));
        EXPECT_EQ(module.BillAcceptor.AmountCanals(), QStringLiteral("5"));
        EXPECT_EQ(module.BillAcceptor.AcceptorType(), atBillAcceptor);
        // Loaded() hands over port and channels but switches nothing on; that waits for the
        // registration.
        EXPECT_FALSE(module.CoinAcceptor.Active());

        module.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        // The coins go in only after the first poll has fixed the starting point, so that they
        // count as new events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module.CoinAcceptor.EventCounter() == 0; }, 5000));
        // One bit for each channel: channel 1 gives 1 and channel 3 gives 4, together 5.
        EXPECT_EQ(device.masks()[0], 5);
        // Known from the first poll on: a crash before the first coin loses nothing either.
        EXPECT_EQ(module.CoinMachine.DeviceEventCounter(QStringLiteral("coin")), 0);
        device.insert(1);
        device.insert(3);
        // 0.50 from channel 1 and 2.00 from channel 3 make 2.50, which is 25000 as a raw value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module.CoinMachine.Credit() == Currency::fromRaw(25000); }, 5000));
        counterAfterTwoCoins = device.counter();
    }
    // The program ends (the device is switched off) and starts again: the coins are still there
    // and are not credited twice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.masks()[0] == 0; }, 3000));
    // New objects on the same registry and the same journal file, so whatever they know must come
    // from those two.
    TdmModule again{nullptr, registry, &texts};
    again.CoinMachine.setJournal(std::make_shared<MoneyJournal>(journalPath));
    again.Loaded();
    // There has been no Start(), so the credit and the counter come from the journal and not from
    // the device. With the old counter restored, the two coins are not taken for new ones.
    EXPECT_EQ(again.CoinMachine.Credit(), Currency::fromRaw(25000));
    EXPECT_EQ(again.CoinAcceptor.EventCounter(), counterAfterTwoCoins);
}

TEST(DataModule, GoingAwayAsksForCtrlAltDelAgain)
{
    QTemporaryDir languages;
    LanguageTexts texts{languages.path()};
    // Made before the module and in the outer block, so that it still listens when the module's
    // destructor sends the message.
    BusRecorder bus;
    {
        TdmModule module{nullptr, std::make_shared<platform::MemoryRegistry>(), &texts};
    }
    EXPECT_EQ(bus.count(bus::AllowCtrlAltDel), 1U);
}

namespace {

// The data module with a simulated coin acceptor on a real line and a real journal, registered
// and polling.
class DataModuleWithCoins : public testing::Test
{
protected:
    void SetUp() override
    {
        {
            TvnLocalConfig config{nullptr, registry};
            config.setFindServer(false);
            config.setServer(QStringLiteral("127.0.0.1"));
            config.setAllowCoinAcceptor(true);
            config.setCoinCom(line.devicePath());
            config.setAllowCoins(QStringLiteral("-1|-1|-1"));
            config.setValueCoins(QStringLiteral("0.5|1|2"));
        }
        module = std::make_unique<TdmModule>(nullptr, registry, &texts);
        module->LocalConfig.setServerPort(server.port());
        module->ServiceLink.ServiceClientSocket().setLocalPath(QStringLiteral("/nonexistent/service.sock"));
        // Short times, so that a restart of the acceptor and a new try at the journal both fall
        // within the tests' waits.
        module->CoinAcceptor.setRestartInterval(200);
        module->CoinAcceptor.setReplyTimeout(1000);
        module->CoinMachine.setJournal(journal);
        module->CoinMachine.setJournalRetryInterval(100);
        module->Loaded();
        module->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.connection != nullptr; }, 5000));
        server.send(cmdRegistration);
        // Polled once: the driver knows where the device's events stand.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinAcceptor.EventCounter() == 0; }, 5000));
    }

    // Raw values carry four decimals: credited(35000) is 3.50.
    Currency credited(std::int64_t raw) const { return Currency::fromRaw(raw); }

    // The module comes last and so is destroyed first, while the line, the device, the server and
    // the journal it works with still exist.
    QTemporaryDir dir;
    LanguageTexts texts{dir.path()};
    FakeServer server;
    sim::SimulatedDevice device{sim::SimulatedDevice::Kind::Coin, {true, 1, 20}};
    sim::SimulatedLine line{device, {}};
    std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
    std::shared_ptr<MoneyJournal> journal = std::make_shared<MoneyJournal>(dir.filePath(QStringLiteral("journal.db")));
    std::unique_ptr<TdmModule> module;
};

} // namespace

TEST_F(DataModuleWithCoins, CoinsLostWhileTheDeviceCouldNotBeReachedAreJournalled)
{
    line.setUnplugged(true);
    // The coins may go in only after the driver has given up; a poll that still got through would
    // read some of them in time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !module->CoinAcceptor.Running(); }, 3000));
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(device.insert(1), sim::SimulatedDevice::Insertion::Accepted);
    line.setUnplugged(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinMachine.Credit() == credited(25000); }, 5000));
    // Five coins of 0.50 credited; the sixth was overwritten in the device before anyone read it.
    const MoneyJournal::Totals totals = journal->totals();
    EXPECT_EQ(totals.coins, credited(25000));
    // The device keeps five events, but its counter has moved by six. The difference of one is
    // what the journal reports as lost.
    EXPECT_EQ(totals.eventsLost, 1);
    const auto entries = journal->entries();
    const auto lostEntry = std::find_if(entries.begin(), entries.end(),
                                        [](const MoneyJournal::Entry &e) { return e.kind == MoneyJournal::Kind::EventsLost; });
    // ASSERT, because the checks below read through the iterator.
    ASSERT_NE(lostEntry, entries.end());
    EXPECT_EQ(lostEntry->source, QStringLiteral("coin"));
    EXPECT_EQ(lostEntry->events, 1);
}

TEST_F(DataModuleWithCoins, AJournalThatBecomesReadOnlyMidSaleSwitchesTheAcceptorsOffAndKeepsTheCredit)
{
    QUAYLO_SKIP_WITHOUT_READ_ONLY_FOLDERS();
    device.insert(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinMachine.Credit() == credited(20000); }, 5000));
    {
        // The folder is read-only for as long as this object lives, that is, to the end of the
        // block.
        ReadOnlyFolder readOnly(dir.path());
        device.insert(2);
        // The device had already taken this coin when the journal could not be written, so the
        // customer still gets it: 2.00 + 1.00 = 3.00. Only further coins are turned away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinMachine.Credit() == credited(30000); }, 5000));
        EXPECT_FALSE(module->CoinMachine.TakesMoney());
        EXPECT_FALSE(module->CoinAcceptor.Active());
        ASSERT_TRUE(QTest::qWaitFor([&] { return device.masks()[0] == 0; }, 3000)) << "the device still takes coins";
        EXPECT_EQ(device.insert(1), sim::SimulatedDevice::Insertion::Inhibited);
        // Longer than both the journal's retry and the acceptor's restart interval, so a module
        // that switched on again too early would show it here.
        QTest::qWait(300);
        EXPECT_FALSE(module->CoinAcceptor.Active());
    }
    // Once the folder can be written again, the next try at the journal succeeds and the acceptor
    // comes back by itself. Mask 7 is 1 + 2 + 4, all three channels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinAcceptor.Running() && device.masks()[0] == 7; }, 5000));
    // The coin that could not be written at first is now in the journal as well.
    EXPECT_EQ(journal->lastCredit(), credited(30000));
    device.insert(1);
    // Another 0.50 on top of the 3.00 shows that selling goes on as before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->CoinMachine.Credit() == credited(35000); }, 5000));
}
