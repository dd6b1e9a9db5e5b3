// The headless terminal against the management-server simulator, as separate processes on loopback.

#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// Runs the simulator and the terminal as two processes and compares the JSON lines they print.
// startSim comes first, because it learns the port that the terminal is given, and waitRegistered
// follows where a test needs a session with the server. Commands written to the simulator turn
// into server messages and show up as terminal events; commands written to the terminal show up as
// requests in the simulator's output. Printed lines are kept, so a later wait can still find an
// earlier one, or can be told where to begin.
const QString kGuid = QStringLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");

// Gives each test its own pair of processes. A failed ASSERT in a helper leaves that helper but
// not the test that called it, so a failed start is followed by the test's next statements and
// their own failures.
class DiagSimTest : public testing::Test
{
protected:
    // Starts the simulator on a free port with the PIN password "pw".
    void startSim(QStringList extra = {})
    {
        QStringList args{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--pin-password"),
                         QStringLiteral("pw")};
        ASSERT_TRUE(sim.start(args + extra));
        // Port 0 lets the system pick a free port, so the real number is known only from this
        // line. It has to be read before a terminal can be started.
        const auto listening = sim.waitFor(event("listening"));
        ASSERT_TRUE(listening);
        port = listening->value(QStringLiteral("port")).toInt();
        ASSERT_GT(port, 0);
    }

    // Needs the port from startSim and uses the same password, so the registration is accepted.
    // Extra options are added after the fixed ones.
    void startDiag(QStringList extra = {})
    {
        QStringList args{QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--guid"),
                         kGuid, QStringLiteral("--password"), QStringLiteral("pw")};
        ASSERT_TRUE(diag.start(args + extra));
    }

    // An OnRegister line with registered false does not end the wait; only a successful
    // registration does.
    void waitRegistered()
    {
        ASSERT_TRUE(diag.waitFor(both(event("OnRegister"), [](const QJsonObject &o) {
            return o.value(QStringLiteral("registered")).toBool();
        })));
    }

    // Members are destroyed in reverse order, so the terminal goes before the server it is
    // connected to.
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
    JsonLineProcess diag{QStringLiteral(QUAYLO_DIAG_PATH)};
    int port = 0;
};

// The condition of waitRegistered as a plain function, for counting: 0 after a refusal, at least 2
// after a reconnect.
bool isRegistered(const QJsonObject &o)
{
    return o.value(QStringLiteral("event")).toString() == QLatin1String("OnRegister")
        && o.value(QStringLiteral("registered")).toBool();
}

} // namespace

TEST_F(DiagSimTest, RegistersReceivesTheProfileAndAnswersPings)
{
    QTemporaryDir dir;
    const QString profilePath = dir.filePath(QStringLiteral("profile.xml"));
    // In the declared Windows-1252, the single byte E9 is an accented e; on its own it is not
    // valid UTF-8. It shows whether the file's bytes arrive unchanged and whether the parser heeds
    // the declaration.
    const QByteArray profile = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n"
                               "<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\">"
                               "<ClientName>Caf\xE9 Nord</ClientName></MervaneConfiguration>\r\n";
    QFile file(profilePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(profile);
    // Closing writes the buffered bytes out before the simulator is given the path.
    file.close();
    startSim({QStringLiteral("--ping-interval"), QStringLiteral("150"), QStringLiteral("--profile"), profilePath});
    startDiag({QStringLiteral("--reconnect-ms"), QStringLiteral("200")});

    const auto registration = sim.waitFor(command("cmdRegistration"));
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->value(QStringLiteral("guid")).toString(), kGuid);
    EXPECT_EQ(registration->value(QStringLiteral("terminalType")).toString(), QStringLiteral("ttPrepaidPinKiosk"));
    EXPECT_TRUE(registration->value(QStringLiteral("passwordSet")).toBool());
    // The password never shows in the simulator's output.
    for (const QJsonObject &line : sim.lines)
        EXPECT_FALSE(QJsonDocument(line).toJson().contains("pw\"")) << QJsonDocument(line).toJson().toStdString();

    waitRegistered();
    EXPECT_TRUE(diag.waitFor(bus(45)));
    const auto received = diag.waitFor(event("OnXMLProfile"));
    ASSERT_TRUE(received);
    // Latin-1 maps each byte to the character with the same number, so this compares the received
    // text byte for byte, line ends included. The clientName below is the parsed value instead.
    EXPECT_EQ(received->value(QStringLiteral("text")).toString(), QString::fromLatin1(profile));
    EXPECT_TRUE(received->value(QStringLiteral("applied")).toBool());
    EXPECT_EQ(received->value(QStringLiteral("clientName")).toString(), QStringLiteral("Caf\u00E9 Nord"));
    EXPECT_TRUE(diag.waitFor(bus(9)));
    EXPECT_TRUE(sim.waitFor(command("cmdMervaneXML")));
    EXPECT_TRUE(sim.waitFor(command("cmdPing")));
}

TEST_F(DiagSimTest, AnUnreadableProfileLeavesTheDefaultAndIsAskedForAgain)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither element is closed, so the text is not well-formed XML and loading has to fail.
    file.write("<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\"><Skin>");
    file.close();
    startSim({QStringLiteral("--ping-interval"), QStringLiteral("0"), QStringLiteral("--profile"), broken});
    startDiag({QStringLiteral("--reconnect-ms"), QStringLiteral("100")});
    const auto received = diag.waitFor(event("OnXMLProfile"));
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->value(QStringLiteral("applied")).toBool());
    EXPECT_FALSE(received->value(QStringLiteral("loadError")).toString().isEmpty());
    // The first request and at least two more: the terminal keeps asking after a failed load,
    // beyond a single retry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.count(command("cmdMervaneXML")) >= 3; }, 10000));
}

TEST_F(DiagSimTest, APinKioskWithTheWrongPasswordIsRefused)
{
    startSim();
    // Started directly, because startDiag would pass the right password.
    ASSERT_TRUE(diag.start({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--guid"),
                            kGuid, QStringLiteral("--password"), QStringLiteral("wrong")}));
    const auto error = diag.waitFor(event("OnError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->value(QStringLiteral("error")).toString(), QStringLiteral("errIncorrectPassword"));
    EXPECT_TRUE(sim.waitFor(event("registrationRefused")));
    // Counted once both sides have reported the refusal, so the zero is not merely a result of
    // looking too early.
    EXPECT_EQ(diag.count(isRegistered), 0U);
}

TEST_F(DiagSimTest, ASilentServerIsDroppedByTheWatchdogAndTheTerminalComesBack)
{
    // Without pings the server falls silent after registration, and the terminal's 400 ms watchdog
    // runs out. The short reconnect delay keeps the test quick.
    startSim({QStringLiteral("--ping-interval"), QStringLiteral("0")});
    startDiag({QStringLiteral("--watchdog-ms"), QStringLiteral("400"), QStringLiteral("--reconnect-ms"),
               QStringLiteral("100")});
    waitRegistered();
    ASSERT_TRUE(diag.waitFor(event("OnDisconnect")));
    EXPECT_TRUE(diag.waitFor(bus(40)));
    // The simulator's own line shows that the connection was really closed, not just given up
    // inside the terminal.
    EXPECT_TRUE(sim.waitFor(event("disconnected")));
    // Connected and registered again; the profile is asked for again as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return diag.count(isRegistered) >= 2; }, 10000));
    // At least two, not exactly two: the server stays silent, so the terminal may have been
    // dropped and come back again before the count is taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.count(event("connected")) >= 2; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.count(command("cmdMervaneXML")) >= 2; }, 10000));
}

TEST_F(DiagSimTest, EveryServerMessageBecomesItsEventAndBusMessage)
{
    startSim({QStringLiteral("--ping-interval"), QStringLiteral("0")});
    startDiag();
    waitRegistered();

    // One row of the table: the command typed at the simulator, the event the terminal must print
    // for it, and the bus code expected along with it. With code 0 the loop checks the event
    // alone.
    struct Step
    {
        const char *staff;
        const char *event;
        int busCode; // 0: none expected
    };
    // The rows share one connection and build on each other: the first opens a session, the next
    // ones act within it, and the last two end it and close the client. A new row belongs before
    // those two.
    const Step steps[] = {
        {"session code", "OnStartNewSession", 30},
        {"cost timeSeconds=01:30:00 restCredit=2.50 startCredit=5", "OnSessionCost", 32},
        {"info accountName=ABC123 payTotal=1.20", "OnSessionInfo", 0},
        {"message \"Hello there\"", "OnNewMessage", 0},
        {"break pause", "OnBreakChange", 0},
        {"billable-ended 1", "OnEndBillableSession", 31},
        {"billable-ended 0", "OnContinueBillableSession", 30},
        {"products prodId=1 prodName=Cola grpName=Drinks price=1.50 | prodId=2 prodName=Tea price=1", "OnProductList",
         0},
        {"transactions wareName=Print wareType=print payType=machinecash quantity=2 amount=0.40", "OnTransList", 0},
        {"print-transactions wareName=Print quantity=1 amount=0.20", "OnPrintTransList", 0},
        {"account userName=bob firstName=Bob city=Bonn", "OnUserData", 0},
        {"user-saved", "OnUserDataEdited", 0},
        {"account-created", "OnUserAccountCreated", 0},
        {"check-user userName=bob credit=7", "OnReceiptUserCreditData", 0},
        {"clients name=PC1 identity={X} | name=PC2", "OnClientList", 0},
        {"app-names Browser Office", "OnAppNameList", 0},
        {"flat-pricings identifier=day name=\"Day pass\" price=5 durationSeconds=86400", "OnFlatPricingList", 0},
        {"log-history 3", "OnLogHistoryList", 0},
        {"system restart", "systemAction", 2},
        {"error incorrectcode", "OnError", 0},
        {"session none", "OnEndSession", 10},
        {"system closeclient", "OnSessionCommand", 8},
    };
    for (const Step &step : steps) {
        // Adds the command to failure messages, which would otherwise point to the same line for
        // every row.
        SCOPED_TRACE(step.staff);
        // Taken before the command is written, so lines from earlier rows cannot satisfy this one.
        // Code 30, for instance, is expected for the first row and again for "billable-ended 0".
        const std::size_t from = diag.lines.size();
        sim.write(step.staff);
        const auto seen = diag.waitFor(event(step.event), 10000, from);
        ASSERT_TRUE(seen);
        if (step.busCode != 0) {
            EXPECT_TRUE(diag.waitFor(bus(step.busCode), 10000, from));
        }
    }
    // From here on the waits start at the beginning of the kept lines and find what the loop has
    // already caused.
    const auto cost = diag.waitFor(event("OnSessionCost"));
    // The text is built from the remaining credit, 2.50, and the time, not from the start credit
    // of 5. The time 01:30:00 is 3600 + 1800 = 5400 seconds.
    EXPECT_EQ(cost->value(QStringLiteral("costText")).toString(), QStringLiteral("2.50 \\ (01:30:00)"));
    EXPECT_EQ(cost->value(QStringLiteral("timeSeconds")).toInt(), 5400);
    const auto message = diag.waitFor(event("OnNewMessage"));
    EXPECT_EQ(message->value(QStringLiteral("text")).toString(), QStringLiteral("Hello there"));
    const auto products = diag.waitFor(event("OnProductList"));
    // The bar in the command separates records, so Cola and Tea make two items. Prices are
    // compared as text, which also fixes the two decimals of 1.50.
    EXPECT_EQ(products->value(QStringLiteral("count")).toInt(), 2);
    EXPECT_EQ(products->value(QStringLiteral("items")).toArray()[0].toObject().value(QStringLiteral("price")).toString(),
              QStringLiteral("1.50"));
    // The quotes in the command keep the blank inside the name; without them "pass" would be a
    // word of its own.
    const auto flats = diag.waitFor(event("OnFlatPricingList"));
    EXPECT_EQ(flats->value(QStringLiteral("items")).toArray()[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Day pass"));
    EXPECT_EQ(diag.waitFor(event("OnLogHistoryList"))->value(QStringLiteral("count")).toInt(), 3);
    // A restart asks the bus first (5), announces itself (2) and names the helper with its arguments.
    EXPECT_TRUE(diag.waitFor(bus(5)));
    const auto restart = diag.waitFor(event("systemAction"));
    EXPECT_EQ(restart->value(QStringLiteral("arguments")).toArray(),
              (QJsonArray{QStringLiteral("r"), QStringLiteral("2000")}));
    EXPECT_TRUE(restart->value(QStringLiteral("program")).toString().endsWith(QStringLiteral("quaylo-shutdown")));
    // The terminal echoes a new break state to the server.
    const auto breakEcho = sim.waitFor(both(command("cmdBreak"), field("break", QStringLiteral("btPause"))));
    EXPECT_TRUE(breakEcho);
}

TEST_F(DiagSimTest, TheTerminalsRequestsReachTheServer)
{
    startSim();
    startDiag();
    waitRegistered();
    // The four requests are sent without waiting in between. The checks below look for each by its
    // command name, so the order of arrival is not tested.
    diag.write("products");
    diag.write("message Need help at PC 3");
    diag.write("code-credit ABCD1234");
    diag.write("logout");
    EXPECT_TRUE(sim.waitFor(command("cmdProducts")));
    const auto message = sim.waitFor(command("cmdMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->value(QStringLiteral("text")).toString(), QStringLiteral("Need help at PC 3"));
    // As long as kGuid: the recipient is sent in the braced form of 38 characters even though the
    // command names nobody.
    EXPECT_EQ(message->value(QStringLiteral("recipient")).toString().size(), 38);
    const auto code = sim.waitFor(command("cmdCodeCredit"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->value(QStringLiteral("code")).toString(), QStringLiteral("ABCD1234"));
    const auto logout = sim.waitFor(command("cmdLog"));
    ASSERT_TRUE(logout);
    // Logging out travels as the general cmdLog command; the session type stNone is what marks it
    // as the end of a session.
    EXPECT_EQ(logout->value(QStringLiteral("sessionType")).toString(), QStringLiteral("stNone"));
}

TEST_F(DiagSimTest, BuysACodeForAnAmount)
{
    startSim();
    // With --create-code the terminal does one purchase and then ends by itself, so the test waits
    // for its exit instead of for registration.
    startDiag({QStringLiteral("--create-code"), QStringLiteral("2.50"), QStringLiteral("--timeout"), QStringLiteral("20")});
    ASSERT_TRUE(diag.waitForExit(20000));
    EXPECT_EQ(diag.exitCode(), 0);
    // The process has ended, so its event must already be among the lines read, and a timeout of 0
    // is enough.
    const auto code = diag.waitFor(event("OnNewPrepaidCodeCreated"), 0);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->value(QStringLiteral("credit")).toString(), QStringLiteral("2.50"));
    const QString text = code->value(QStringLiteral("code")).toString();
    EXPECT_EQ(text.size(), 10);
    const auto accepted = diag.waitFor(event("OnCreditAccept"), 0);
    ASSERT_TRUE(accepted);
    // The purchase takes the full 2.50, so no coin credit remains.
    EXPECT_EQ(accepted->value(QStringLiteral("coinCredit")).toString(), QStringLiteral("0.00"));
    const auto created = sim.waitFor(event("codeCreated"));
    ASSERT_TRUE(created);
    // Both sides must name the same code: the one the server created is the one the terminal hands
    // out.
    EXPECT_EQ(created->value(QStringLiteral("code")).toString(), text);
    const auto request = sim.waitFor(command("cmdCreateCodeFromCredit"));
    EXPECT_EQ(request->value(QStringLiteral("amount")).toString(), QStringLiteral("2.50"));
}

TEST_F(DiagSimTest, AServerThatNeverAnswersEndsInATimeout)
{
    // With this option the simulator leaves the request for a code unanswered, so the terminal's
    // own limit of one second has to end it. Exit code 1 stands for that, apart from 0 for a
    // purchase and 2 for wrong options.
    startSim({QStringLiteral("--no-codes")});
    startDiag({QStringLiteral("--create-code"), QStringLiteral("1"), QStringLiteral("--timeout"), QStringLiteral("1")});
    ASSERT_TRUE(diag.waitForExit(20000));
    EXPECT_EQ(diag.exitCode(), 1);
    EXPECT_TRUE(diag.waitFor(event("timeout"), 0));
}

TEST_F(DiagSimTest, StaffCanDropATerminalWhichThenReconnects)
{
    startSim();
    startDiag({QStringLiteral("--reconnect-ms"), QStringLiteral("100")});
    waitRegistered();
    // The @1 prefix picks the terminal that the command is meant for.
    sim.write("@1 drop");
    EXPECT_TRUE(diag.waitFor(event("OnDisconnect")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return diag.count(isRegistered) >= 2; }, 10000));
    sim.write("list");
    // Replies to list and to an unknown command are recognised by the key they contain, not by an
    // event name.
    const auto list = sim.waitFor([](const QJsonObject &o) { return o.contains(QStringLiteral("terminals")); });
    ASSERT_TRUE(list);
    const QJsonArray terminals = list->value(QStringLiteral("terminals")).toArray();
    // The terminal has connected twice by now, yet one entry is listed: the dropped connection no
    // longer counts.
    ASSERT_EQ(terminals.size(), 1);
    EXPECT_EQ(terminals[0].toObject().value(QStringLiteral("guid")).toString(), kGuid);
    sim.write("bogus");
    const auto answer = sim.waitFor([](const QJsonObject &o) { return o.contains(QStringLiteral("error")); });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->value(QStringLiteral("error")).toString().contains(QStringLiteral("unknown command")));
}

TEST(DiagUsage, WrongOptionsExitWithTwo)
{
    // A timeout that is not a number, a port above 65535 and a negative amount. No server is
    // started, so the program has to reject them by itself and end within the wait below.
    for (const QStringList &args : {QStringList{QStringLiteral("--timeout"), QStringLiteral("soon")},
                                    QStringList{QStringLiteral("--server"), QStringLiteral("h:99999")},
                                    QStringList{QStringLiteral("--server"), QStringLiteral("h"),
                                                QStringLiteral("--create-code"), QStringLiteral("-1")}}) {
        QProcess process;
        process.start(QStringLiteral(QUAYLO_DIAG_PATH), args);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << args.join(u' ').toStdString();
    }
}
