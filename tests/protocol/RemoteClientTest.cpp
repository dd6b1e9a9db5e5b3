/*
 * Runs a TRemoteClient against a FakeServer over a loopback connection and checks both what the
 * client sends and how its state, events and bus broadcasts follow what it receives. The fixture
 * brings the client up in stages: SetUp configures it, connectClient opens the link, and
 * registerClient also has the server accept the registration. Tests then push messages with
 * deliver, which depends on the counter installed by countHandled, or call the client and look at
 * the commands the server recorded. Several tests clear that record first, so that an exact list
 * of commands holds only their own traffic.
 */
#include "core/SystemActions.h"
#include "core/TextScrambler.h"
#include "core/Windows1252.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemIdentity.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/TRemoteClient.h"

#include "support/FakeServer.h"
#include "support/BusRecorder.h"

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

// The text alone decides whether a profile is accepted: it must start with '<'. Each text is kept
// either way, so a test can also see what a refused profile looked like after unscrambling.
class FakeProfile : public ProfileDocument
{
public:
    bool applyReceivedProfile(const QString &text) override
    {
        texts.push_back(text);
        return text.startsWith(u'<');
    }
    QString currencyMask() const override { return QStringLiteral("0.00 \u20AC"); }
    bool allowAddCredit() const override { return addCredit; }

    std::vector<QString> texts;
    bool addCredit = true;
};

// AddCredit takes a change, not a new total; a negative delta lowers the credit.
class FakeCoins : public CoinCreditStore
{
public:
    Currency Credit() const override { return credit; }
    void AddCredit(Currency delta) override { credit += delta; }
    Currency credit;
};

// Raw values count ten-thousandths of the currency unit, so money(25000) prints as 2.50.
Currency money(std::int64_t raw)
{
    return Currency::fromRaw(raw);
}

// The client is given pointers to config and coins, which are declared before it and therefore
// outlive it. The configuration lives in a MemoryRegistry, so a test leaves no settings behind on
// the machine.
class RemoteClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        config.setFindServer(false);
        config.setServer(QStringLiteral("127.0.0.1"));
        config.setQuayloGuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        config.setAuthorizationPassword(QStringLiteral("s3cret"));
        config.setTerminalType(ttPrepaidPinKiosk);
        // The port comes from the fake server, so this value has to be set before the client is
        // made active and connects.
        config.setServerPort(server.port());
        client.setTerminalType(ttPrepaidPinKiosk);
        client.setLocalConfig(&config);
        client.setCoinMachine(&coins);
        client.setReconnectInterval(60000); // tests drive the steps themselves
        // Keeps each announced change in order, so a test can tell one announcement from a
        // repeated one.
        client.OnRegister = [this](TRemoteClient &, bool registered) { registrations.push_back(registered); };
        client.Loaded();
        client.setActive(true);
    }

    // Afterwards the link is up but the client is not registered: it has sent its registration by
    // itself on connecting, and the server has not yet answered.
    void connectClient()
    {
        client.CheckConnection();
        ASSERT_TRUE(server.waitFor(cmdRegistration));
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.Online(); }, 5000));
    }

    void registerClient()
    {
        connectClient();
        // An empty cmdRegistration from the server is its acceptance.
        server.send(cmdRegistration);
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.Registered(); }, 5000));
        // Waiting for it here keeps it from turning up later, after a test has cleared the
        // server's record and expects an exact list of commands.
        ASSERT_TRUE(server.waitFor(cmdBreak)); // the terminal answers a registration with its break state
    }

    // Sends a message and waits until the client has handled it.
    void deliver(TSessionCommand command, QByteArrayView payload = {})
    {
        // Needs countHandled() to have been called; without it the count stays put and the wait
        // runs out after 5 seconds. The count is read before sending so that the reply to this
        // message is what raises it. A message the client drops as malformed does not raise it
        // either.
        const std::size_t before = handled;
        server.send(command, payload);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > before; }, 5000)) << enumName(command).toStdString();
    }

    // Declared first and so destroyed last: the server outlives the client that is connected to
    // it.
    FakeServer server;
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    FakeCoins coins;
    TRemoteClient client;
    std::vector<bool> registrations;
    std::size_t handled = 0;
    std::vector<TSessionCommand> handledCommands;

    // OnSessionCommand comes for each message the client has accepted, even one whose event
    // handler threw. Tests install the counter after connecting or registering, so handledCommands
    // starts with their own messages.
    void countHandled()
    {
        client.OnSessionCommand = [this](TRemoteClient &, TSessionCommand command) {
            ++handled;
            handledCommands.push_back(command);
        };
    }
};

// Payload for the messages that carry a single enumeration value or flag.
QByteArray byte(int value)
{
    return QByteArray(1, static_cast<char>(value));
}

} // namespace

TEST_F(RemoteClientTest, RegistersAPinKioskWithItsPassword)
{
    connectClient();
    // The first byte of a message is its command; the record starts after it.
    const auto record = decodeRecord<TRegistrationRec>(QByteArrayView(server.received[0]).sliced(1));
    EXPECT_EQ(record.Name, QString::fromStdString(platform::computerName()) + QStringLiteral("\u00A7(pwd)s3cret"));
    EXPECT_EQ(record.TerminalType, ttPrepaidPinKiosk);
    EXPECT_EQ(record.Guid, QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    // The suffix, the separator plus "(pwd)" plus "s3cret", has 1 + 5 + 6 = 12 characters. The
    // name's text starts at byte 1 of the record, so 1 + size - 12 is the separator's place. A
    // single 0xA7 there shows Windows-1252, as UTF-8 would need two bytes.
    EXPECT_EQ(static_cast<quint8>(encodeRecord(record)[1 + record.Name.size() - 12]), 0xA7); // the separator byte

    // Names are cut to 100 characters with the password inside the limit's reach.
    config.setAuthorizationPassword(QString(200, u'p'));
    EXPECT_EQ(client.RegistrationRecord().Name.size(), 100);
    // The password is still configured, yet this terminal type registers with the bare computer
    // name.
    client.setTerminalType(ttSiteTerminal);
    EXPECT_EQ(client.RegistrationRecord().Name, QString::fromStdString(platform::computerName()));
}

TEST_F(RemoteClientTest, ConnectingBroadcastsAndRegistrationIsAnnouncedOnce)
{
    BusRecorder bus;
    int connects = 0;
    client.OnConnect = [&](TRemoteClient &) { ++connects; };
    connectClient();
    EXPECT_EQ(connects, 1);
    // Connecting is told twice over, by the client's own event and by a bus broadcast.
    EXPECT_EQ(bus.count(bus::ServerConnected), 1U);
    countHandled();
    deliver(cmdRegistration);
    // The repeated acceptance is handled as a message but changes nothing, so there is no second
    // event, broadcast or break state.
    deliver(cmdRegistration);
    EXPECT_EQ(registrations, (std::vector<bool>{true}));
    EXPECT_EQ(bus.count(bus::RegistrationChanged), 1U);
    ASSERT_TRUE(server.waitFor(cmdBreak));
    // Gives a second break message time to arrive before the count is taken; without the pause it
    // could be missed.
    QTest::qWait(20);
    EXPECT_EQ(server.countOf(cmdBreak), 1U); // the break state goes out once
}

TEST_F(RemoteClientTest, APingBeforeRegistrationIsAnsweredWithRegistrationAndPing)
{
    connectClient();
    // Drops the registration sent on connecting, leaving only what the ping brings about.
    server.received.clear();
    server.send(cmdPing);
    ASSERT_TRUE(server.waitFor(cmdPing));
    // The ping is answered last, so once it has arrived the rest of the reply is there too.
    EXPECT_EQ(server.commands(), (std::vector<TSessionCommand>{cmdRegistration, cmdPing}));

    server.send(cmdRegistration);
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.Registered(); }, 5000));
    ASSERT_TRUE(server.waitFor(cmdBreak));
    server.received.clear();
    server.send(cmdPing); // registered without a profile: ask for it
    ASSERT_TRUE(server.waitFor(cmdPing));
    // The registration is repeated with the reply even though the server has already accepted it.
    EXPECT_EQ(server.commands(), (std::vector<TSessionCommand>{cmdRegistration, cmdMervaneXML, cmdPing}));
}

TEST_F(RemoteClientTest, ReconnectStepRegistersThenAsksForTheProfile)
{
    connectClient();
    server.received.clear();
    // On an open link the step does not connect again; it sends the registration once more.
    client.CheckConnection();
    ASSERT_TRUE(server.waitFor(cmdRegistration));
    // Before the server accepts, the profile is not asked for.
    EXPECT_EQ(server.commands(), (std::vector<TSessionCommand>{cmdRegistration}));
    server.send(cmdRegistration);
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.Registered(); }, 5000));
    ASSERT_TRUE(server.waitFor(cmdBreak));
    server.received.clear();
    client.CheckConnection();
    ASSERT_TRUE(server.waitFor(cmdMervaneXML));
    // Same step, now registered but without a profile: the request follows the registration.
    EXPECT_EQ(server.commands(), (std::vector<TSessionCommand>{cmdRegistration, cmdMervaneXML}));
}

TEST_F(RemoteClientTest, ProfilesAreUnscrambledAndAFailedOneIsAskedForAgain)
{
    FakeProfile profile;
    // With a document set, its answer decides whether the profile counts as received.
    client.setMervaneDocument(&profile);
    registerClient();
    countHandled();
    BusRecorder bus;
    std::vector<QString> announced;
    client.OnXMLProfile = [&](TRemoteClient &, const QString &text) { announced.push_back(text); };

    // Has no leading '<', so FakeProfile refuses it; the umlaut checks that the text survives the
    // Windows-1252 encoding.
    const QString bad = QStringLiteral("not xml \u00E4");
    deliver(cmdMervaneXML, scrambleText(toWindows1252(bad), DefaultProfileKey, ScrambleDirection::Encode));
    // The event and the broadcast come for a refused profile as well. Only ProfileReceived() tells
    // the two outcomes apart.
    EXPECT_EQ(announced, (std::vector<QString>{bad}));
    EXPECT_FALSE(client.ProfileReceived());
    EXPECT_EQ(bus.count(bus::ProfileApplied), 1U);
    server.received.clear();
    server.send(cmdPing);
    ASSERT_TRUE(server.waitFor(cmdPing));
    // Since no profile counts as received, the next ping asks for it again.
    EXPECT_EQ(server.countOf(cmdMervaneXML), 1U);

    const QString good = QStringLiteral("<Mervane Active=\"1\"/>");
    deliver(cmdMervaneXML, scrambleText(toWindows1252(good), DefaultProfileKey, ScrambleDirection::Encode));
    EXPECT_EQ(profile.texts.back(), good);
    EXPECT_TRUE(client.ProfileReceived());
}

TEST_F(RemoteClientTest, WithoutAProfileDocumentAReceivedProfileCountsAsApplied)
{
    registerClient();
    countHandled();
    // There is no document to refuse the text, so receiving it is enough.
    deliver(cmdMervaneXML, scrambleText("<x/>", DefaultProfileKey, ScrambleDirection::Encode));
    EXPECT_TRUE(client.ProfileReceived());
}

TEST_F(RemoteClientTest, SessionStateFollowsTheServer)
{
    registerClient();
    countHandled();
    BusRecorder bus;
    std::vector<TSessionType> started;
    int ended = 0;
    std::vector<TBreakType> breaks;
    client.OnStartNewSession = [&](TRemoteClient &, TSessionType type) { started.push_back(type); };
    client.OnEndSession = [&](TRemoteClient &) { ++ended; };
    client.OnBreakChange = [&](TRemoteClient &, TBreakType type) { breaks.push_back(type); };

    deliver(cmdLog, byte(stCode));
    // A session of the kind already running does not start anew, so neither the event nor the
    // broadcast is repeated.
    deliver(cmdLog, byte(stCode)); // the same kind again: nothing
    EXPECT_EQ(started, (std::vector<TSessionType>{stCode}));
    EXPECT_EQ(bus.count(bus::SessionStarted), 1U);

    TSessionCostRec cost{1.0, money(50000), false, 0.0625, money(0), money(25000), true, money(1)};
    deliver(cmdSessionCost, encodeRecord(cost));
    EXPECT_EQ(client.SessionCost(), cost);
    EXPECT_EQ(bus.count(bus::SessionCostChanged), 1U);
    // money(25000), the sixth field, prints as 2.50, and 0.0625 of a day as 01:30:00.
    EXPECT_EQ(client.CostText(), QStringLiteral("2.50 \\ (01:30:00)"));

    server.received.clear();
    deliver(cmdBreak, byte(btPause));
    deliver(cmdBreak, byte(btPause)); // the current value: no echo, no event
    EXPECT_EQ(breaks, (std::vector<TBreakType>{btPause}));
    // A changed break state is sent back to the server once; the repeated one is not.
    ASSERT_TRUE(server.waitFor(cmdBreak));
    QTest::qWait(20);
    EXPECT_EQ(server.countOf(cmdBreak), 1U);

    int billableEnded = 0, billableContinued = 0;
    client.OnEndBillableSession = [&](TRemoteClient &) { ++billableEnded; };
    client.OnContinueBillableSession = [&](TRemoteClient &) { ++billableContinued; };
    // A payload of 1 ends the billable part and 0 continues it. The second 1 changes nothing,
    // which is why each counter stands at 1 below.
    deliver(cmdLogOut, byte(1));
    deliver(cmdLogOut, byte(1));
    EXPECT_TRUE(client.BillableEnded());
    EXPECT_EQ(bus.count(bus::BillableSessionEnded), 1U);
    deliver(cmdLogOut, byte(0));
    EXPECT_EQ(billableEnded, 1);
    EXPECT_EQ(billableContinued, 1);

    // Ended again on purpose: with the break still on and a cost set, the end of the session has
    // all three to reset.
    deliver(cmdLogOut, byte(1));
    // stNone is how the server ends a session.
    deliver(cmdLog, byte(stNone));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(bus.count(bus::SessionEnded), 1U);
    EXPECT_EQ(client.SessionCost(), TSessionCostRec::noSession());
    EXPECT_EQ(client.BreakState(), btNone);
    EXPECT_FALSE(client.BillableEnded());

    deliver(cmdLog, byte(stPostpaid));
    // The new session starts from zero and not from the 2.50 of the one before.
    EXPECT_EQ(client.CostText(), QStringLiteral("0.00 \\ (00:00:00)"));
}

TEST_F(RemoteClientTest, EveryServerMessageReachesItsEvent)
{
    registerClient();
    countHandled();
    std::vector<std::string> events;
    // Each handler notes its name, so the final comparison checks the order as well as that no
    // event came twice or under another message.
    auto note = [&](const char *name) { events.emplace_back(name); };
    client.OnSessionInfo = [&](TRemoteClient &, const TSessionInfoRec &r) {
        EXPECT_EQ(r.AccountName, QStringLiteral("bob"));
        note("info");
    };
    client.OnError = [&](TRemoteClient &, TvnError e) {
        EXPECT_EQ(e, errIncorrectCode);
        note("error");
    };
    client.OnNewMessage = [&](TRemoteClient &, const TMessageRec &r) {
        EXPECT_EQ(r.Text, QStringLiteral("hi"));
        note("message");
    };
    client.OnUserData = [&](TRemoteClient &, const TUserRec &r) {
        EXPECT_EQ(r.City, QStringLiteral("Bonn"));
        note("user");
    };
    client.OnUserDataEdited = [&](TRemoteClient &) { note("edited"); };
    client.OnUserAccountCreated = [&](TRemoteClient &) { note("created"); };
    client.OnTransList = [&](TRemoteClient &, const TSaleList &l) {
        EXPECT_EQ(l.size(), 2);
        note("trans");
    };
    client.OnPrintTransList = [&](TRemoteClient &, const TSaleList &l) {
        EXPECT_EQ(l.size(), 1);
        note("print");
    };
    client.OnProductList = [&](TRemoteClient &, const TProductList &l) {
        EXPECT_EQ(l.size(), 2);
        note("products");
    };
    client.OnLogHistoryList = [&](TRemoteClient &, const TLogHistoryList &l) {
        EXPECT_EQ(l.size(), 1);
        note("history");
    };
    client.OnClientList = [&](TRemoteClient &, const TClientList &l) {
        EXPECT_EQ(l.size(), 1);
        note("clients");
    };
    client.OnAppNameList = [&](TRemoteClient &, const TAppNameList &l) {
        EXPECT_EQ(l.size(), 3);
        note("apps");
    };
    client.OnFlatPricingList = [&](TRemoteClient &, const TFlatPricingList &l) {
        EXPECT_TRUE(l.isEmpty());
        note("flats");
    };
    client.OnNewPrepaidCodeCreated = [&](TRemoteClient &, const TQuayloCode &r) {
        EXPECT_EQ(r.Code, QStringLiteral("ABCDEFGHJK"));
        note("code");
    };
    client.OnReceiptUserCreditData = [&](TRemoteClient &, const TCheckUserData &r) {
        EXPECT_EQ(r.Credit, money(70000));
        note("checked");
    };

    TUserRec user;
    user.City = QStringLiteral("Bonn");
    deliver(cmdSessionInfo, encodeRecord(TSessionInfoRec{QStringLiteral("bob")}));
    deliver(cmdError, byte(errIncorrectCode));
    deliver(cmdMessage, encodeRecord(TMessageRec{QString(), QStringLiteral("hi")}));
    deliver(cmdUserData, encodeRecord(user));
    deliver(cmdEditedUserData);
    deliver(cmdCreateUserAccount);
    // The two extra bytes are too few for another record. The list reader takes the whole records
    // and leaves the rest, so the handler still sees 2.
    deliver(cmdTransHistory, encodeList(TSaleList{TSaleRec{}, TSaleRec{}}) + "xx");
    // A list has no header of its own: one encoded record is a list of one.
    deliver(cmdPrintTransactions, encodeRecord(TSaleRec{}));
    deliver(cmdProducts, encodeList(TProductList{TProductRec{}, TProductRec{}}) + "yyyy");
    deliver(cmdLogHistory, encodeRecord(TLogHistoryRec{}));
    deliver(cmdClients, encodeRecord(TClientRec{}));
    deliver(cmdAppNames, encodeList(TAppNameList{TAppName{}, TAppName{}, TAppName{}}));
    // No payload is a valid empty list, and the event still comes.
    deliver(cmdFlatPricings);
    deliver(cmdQuayloCode, encodeRecord(TQuayloCode{QStringLiteral("ABCDEFGHJK"), money(1)}));
    deliver(cmdCheckUserData, encodeRecord(TCheckUserData{QStringLiteral("bob"), QString(), money(70000)}));
    deliver(static_cast<TSessionCommand>(200), "?"); // unknown codes still reach OnSessionCommand
    // Sixteen messages give fifteen names, because the unknown code has no event of its own.
    EXPECT_EQ(events, (std::vector<std::string>{"info", "error", "message", "user", "edited", "created", "trans",
                                                "print", "products", "history", "clients", "apps", "flats", "code",
                                                "checked"}));
    EXPECT_EQ(handledCommands.back(), static_cast<TSessionCommand>(200));
}

TEST_F(RemoteClientTest, MalformedMessagesAreDroppedAndTheLinkStaysUp)
{
    registerClient();
    countHandled();
    int infos = 0;
    client.OnSessionInfo = [&](TRemoteClient &, const TSessionInfoRec &) { ++infos; };
    // The bad messages go out with send, as deliver would wait in vain for messages that are
    // dropped before they are counted.
    server.send(cmdSessionInfo, QByteArray(10, 'x')); // too short
    server.send(cmdLog, byte(99));                     // no such session kind
    server.send(cmdSessionCost);                       // no record at all
    // Messages arrive in order, so once this valid one is handled the three before it have been
    // dealt with.
    deliver(cmdSessionInfo, encodeRecord(TSessionInfoRec{}));
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(handledCommands, (std::vector<TSessionCommand>{cmdSessionInfo}));
    // The unknown session kind was dropped before it could touch the state.
    EXPECT_EQ(client.SessionType(), stNone);
    EXPECT_TRUE(client.Online());
}

TEST_F(RemoteClientTest, AThrowingHandlerStopsOnlyItselfAndTheMessageIsStillHandled)
{
    registerClient();
    countHandled();
    // The handler assigned to the event throws, while a second one is subscribed beside it. The
    // subscriber must still be called, and the message must still reach OnSessionCommand.
    client.OnNewMessage = [](TRemoteClient &, const TMessageRec &) { throw std::runtime_error("handler"); };
    int heard = 0;
    const Subscription window = client.OnNewMessage.subscribe([&](TRemoteClient &, const TMessageRec &) { ++heard; });
    server.send(cmdMessage, encodeRecord(TMessageRec{}));
    deliver(cmdEditedUserData);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(handledCommands, (std::vector<TSessionCommand>{cmdMessage, cmdEditedUserData}));
    EXPECT_TRUE(client.Online());
}

TEST_F(RemoteClientTest, CreatingACodeNeedsALinkAndARegistration)
{
    coins.credit = money(25000);
    // The link is checked before the registration: with neither in place the error is
    // errConnection.
    EXPECT_EQ(client.CreateCodeFromCredit(), errConnection);
    connectClient();
    server.received.clear();
    EXPECT_EQ(client.CreateCodeFromCredit(), errRegistration);
    server.send(cmdRegistration);
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.Registered(); }, 5000));
    EXPECT_EQ(client.CreateCodeFromCredit(), errNone);
    ASSERT_TRUE(server.waitFor(cmdCreateCodeFromCredit));
    // The record was cleared before the refused call, so a count of one shows that the refusal
    // sent nothing.
    EXPECT_EQ(server.countOf(cmdCreateCodeFromCredit), 1U);
    for (const QByteArray &message : server.received) {
        if (static_cast<quint8>(message[0]) == cmdCreateCodeFromCredit) {
            // The amount after the command byte is the full credit held by the coin machine.
            EXPECT_EQ(decodeAmount(QByteArrayView(message).sliced(1)), money(25000));
        }
    }
}

TEST_F(RemoteClientTest, AcceptedMachineCashLowersTheCoinCredit)
{
    registerClient();
    countHandled();
    coins.credit = money(30000);
    std::vector<TPayType> accepted;
    client.OnCreditAccept = [&](TRemoteClient &, const TAcceptCreditRec &r) { accepted.push_back(r.PayType); };
    deliver(cmdAcceptCredit, encodeRecord(TAcceptCreditRec{ptCash, money(10000)}));
    // Cash taken elsewhere leaves the coin credit alone.
    EXPECT_EQ(coins.credit, money(30000));
    deliver(cmdAcceptCredit, encodeRecord(TAcceptCreditRec{ptMachineCash, money(25000)}));
    // Machine cash is taken off the coin credit: 30000 - 25000 = 5000.
    EXPECT_EQ(coins.credit, money(5000));
    EXPECT_EQ(accepted, (std::vector<TPayType>{ptCash, ptMachineCash}));
    // With no session running the text is the remaining coin credit, without a time: 5000 prints
    // as 0.50.
    EXPECT_EQ(client.CostText(), QStringLiteral("0.50"));
}

TEST_F(RemoteClientTest, AccountCheckIsRefusedWhenTheLogonPageForbidsAddingCredit)
{
    FakeProfile profile;
    profile.addCredit = false;
    client.setMervaneDocument(&profile);
    registerClient();
    countHandled();
    std::vector<TvnError> errors;
    int answers = 0;
    client.OnError = [&](TRemoteClient &, TvnError e) { errors.push_back(e); };
    client.OnReceiptUserCreditData = [&](TRemoteClient &, const TCheckUserData &) { ++answers; };
    // The refusal reaches the program as errNoMinCredit through OnError in place of the answer's
    // own event. The message still counts as handled, so deliver returns.
    deliver(cmdCheckUserData, encodeRecord(TCheckUserData{}));
    EXPECT_EQ(errors, (std::vector<TvnError>{errNoMinCredit}));
    EXPECT_EQ(answers, 0);
    deliver(cmdLog, byte(stUser)); // during a session the answer passes
    deliver(cmdCheckUserData, encodeRecord(TCheckUserData{}));
    EXPECT_EQ(answers, 1);
}

TEST_F(RemoteClientTest, SystemEventsRunTheSystemActions)
{
    registerClient();
    countHandled();
    std::vector<QStringList> launches;
    // Stands in for starting the real shutdown helper, so the test records the arguments and the
    // machine is not restarted.
    SetShutdownHelperLauncher([&](const QString &, const QStringList &args) {
        launches.push_back(args);
        return true;
    });
    BusRecorder bus;
    deliver(cmdSystemEvent, byte(satCloseClient));
    EXPECT_EQ(bus.count(bus::QuitProgram), 1U);
    deliver(cmdSystemEvent, byte(satNone));
    deliver(cmdSystemEvent, byte(satRestart));
    // One launch in all: neither closing the client nor satNone started the helper.
    EXPECT_EQ(launches, (std::vector<QStringList>{{QStringLiteral("r"), QStringLiteral("2000")}}));
    EXPECT_TRUE(ShuttingDown());
    // The launcher and the shutdown flag are shared by the whole process. Left in place, the
    // launcher would refer to this test's launches after they are gone, and later tests would
    // start out shutting down.
    SetShutdownHelperLauncher(nullptr);
    SetShuttingDown(false);
}

TEST_F(RemoteClientTest, RequestsCarryTheirPayloadsAndAreDroppedOffline)
{
    client.Logout(); // offline: nothing, no error
    registerClient();
    server.received.clear();
    client.Logout();
    client.RequestProducts();
    client.RequestSessionInfo();
    client.RequestTransHistory();
    client.RequestUserData();
    client.SendMessage(TMessageRec{QString::fromLatin1(StaffIdentifier), QStringLiteral("help")});
    client.SendOrders(TOrderList{TOrderRec{1, 2}});
    client.SaveUserData(TUserRec{});
    client.AddCodeCredit(QStringLiteral("CODE42"));
    // The last request sent; as the connection keeps the order, the ones before it have arrived
    // too.
    ASSERT_TRUE(server.waitFor(cmdCodeCredit));
    EXPECT_EQ(server.commands(), (std::vector<TSessionCommand>{cmdLog, cmdProducts, cmdSessionInfo, cmdTransHistory,
                                                               cmdUserData, cmdMessage, cmdOrders, cmdEditedUserData,
                                                               cmdCodeCredit}));
    // Logout is the session message with stNone as its value: a command byte and a value byte,
    // both zero.
    EXPECT_EQ(server.received[0], QByteArray(2, '\0'));
    EXPECT_EQ(server.received[5].size(), 1 + TMessageRec::Size);
    EXPECT_EQ(decodeRecord<TMessageRec>(QByteArrayView(server.received[5]).sliced(1)).Recipient,
              QString::fromLatin1(StaffIdentifier));
    // One order adds just the size of one record, as lists travel without a count.
    EXPECT_EQ(server.received[6].size(), 1 + TOrderRec::Size);
    EXPECT_EQ(decodeCode(QByteArrayView(server.received[8]).sliced(1)), QStringLiteral("CODE42"));
}

TEST_F(RemoteClientTest, TheWatchdogDropsASilentLinkAndTheClientComesBack)
{
    // Short intervals let the link drop and come back within the waits below; the fixture's
    // reconnect interval of 60000 would not.
    client.setWatchdogInterval(300);
    client.setReconnectInterval(50);
    BusRecorder bus;
    int disconnects = 0;
    client.OnDisconnect = [&](TRemoteClient &) { ++disconnects; };
    registerClient();
    // A received profile first, so that the test can see it being lost together with the link.
    server.send(cmdMervaneXML, scrambleText("<x/>", DefaultProfileKey, ScrambleDirection::Encode));
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.ProfileReceived(); }, 5000));
    server.received.clear();

    // No pings: the watchdog drops the link, the reconnect timer brings it back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects == 1; }, 5000));
    EXPECT_FALSE(client.Registered());
    EXPECT_FALSE(client.ProfileReceived());
    EXPECT_EQ(bus.count(bus::ServerDisconnected), 1U);
    // Losing the link is announced as a registration change too.
    EXPECT_EQ(registrations, (std::vector<bool>{true, false}));
    ASSERT_TRUE(server.waitFor(cmdRegistration));
    server.send(cmdRegistration);
    // Registered again (only then is the profile asked for); it was lost with the link.
    EXPECT_TRUE(server.waitFor(cmdMervaneXML));
}

TEST_F(RemoteClientTest, ReinitializeEndsTheSessionAndTakesTheNewAddress)
{
    registerClient();
    countHandled();
    // Gives Reinitialize a session to end.
    deliver(cmdLog, byte(stPrepaid));
    // Created only now, so it records just what Reinitialize broadcasts.
    BusRecorder bus;
    config.setServer(QStringLiteral("localhost"));
    client.Reinitialize();
    EXPECT_EQ(client.SessionType(), stNone);
    EXPECT_FALSE(client.Registered());
    // The whole list is compared: the session ends before the registration is given up, and no
    // disconnect is broadcast.
    EXPECT_EQ(bus.codes, (std::vector<std::uint32_t>{bus::SessionEnded, bus::RegistrationChanged}));
    EXPECT_TRUE(client.Online()); // the open connection stays
}
