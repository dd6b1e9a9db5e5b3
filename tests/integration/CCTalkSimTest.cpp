// quaylo-cctalk-sim as a process: the driver reaches both of its devices through the links it
// makes, and it takes commands on standard input and on its control socket.

#include "support/JsonLineProcess.h"

#include "payment/TCCTalkAcceptor.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QLocalSocket>
#include <QTemporaryDir>

using namespace quaylo;

// Joins one simulator process, with a coin and a note device, to two drivers in the test through
// the link paths, and follows money from a command to a credit. The order matters: the simulator
// is ready before the drivers open its links, both event counters are at zero before money goes
// in, and both credits have arrived before quit removes the links.
TEST(CCTalkSimProcess, BothDevicesCreditThroughTheirLinksAndBothCommandChannels)
{
    QTemporaryDir dir;
    const QString coinLink = dir.filePath(QStringLiteral("coin"));
    const QString noteLink = dir.filePath(QStringLiteral("note"));
    const QString control = dir.filePath(QStringLiteral("control"));
    JsonLineProcess sim{QStringLiteral(QUAYLO_CCTALK_SIM_PATH)};
    ASSERT_TRUE(sim.start({QStringLiteral("--coin"), QStringLiteral("--note"), QStringLiteral("--coin-link"), coinLink,
                           QStringLiteral("--note-link"), noteLink, QStringLiteral("--echo"), QStringLiteral("--priority"),
                           QStringLiteral("1,30"), QStringLiteral("--control"), control}));
    ASSERT_TRUE(sim.waitFor(both(event("ready"), field("device", QStringLiteral("note")))));

    // Declared before the acceptors, whose callbacks hold a reference to it, so it outlives them.
    std::vector<std::pair<TvnAcceptorType, Currency>> credits;
    TCCTalkAcceptor coins;
    TCCTalkAcceptor notes;
    notes.setAcceptorType(atBillAcceptor);
    coins.setPort(coinLink);
    notes.setPort(noteLink);
    // The bar separates channels: coin 1 is off (0) with amount 0.5, coin 2 is on (-1) with amount
    // 1. That is why coin 1 is refused below and coin 2 credits 1.
    coins.setEnabledCanals(QStringLiteral("0|-1"));
    coins.setAmountCanals(QStringLiteral("0.5|1"));
    notes.setEnabledCanals(QStringLiteral("-1"));
    notes.setAmountCanals(QStringLiteral("5"));
    for (TCCTalkAcceptor *acceptor : {&coins, &notes}) {
        acceptor->OnCreditAmount = [&credits](TCCTalkAcceptor &sender, Currency amount) {
            credits.emplace_back(sender.AcceptorType(), amount);
        };
        acceptor->Loaded();
        acceptor->setActive(true);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return coins.EventCounter() == 0 && notes.EventCounter() == 0; }, 5000));

    // The note validator's start sequence as the device saw it.
    const auto inhibit = sim.waitFor(both(event("received"), field("device", QStringLiteral("note"))));
    ASSERT_TRUE(inhibit);
    std::vector<int> bytes;
    for (const QJsonValue b : inhibit->value(QStringLiteral("bytes")).toArray())
        bytes.push_back(b.toInt());
    // A ccTalk frame: destination 40, two data bytes, source 1, header 231, data 1 and 0,
    // checksum. The first six bytes add up to 275, and 237 brings that to 512, which is 0 modulo
    // 256. Data byte 1 has just the first channel's bit set, matching the single -1 above.
    EXPECT_EQ(bytes, (std::vector<int>{40, 2, 1, 231, 1, 0, 237}));

    sim.write("coin 1"); // inhibited: the device refuses it
    sim.write("coin 2");
    QLocalSocket socket;
    socket.connectToServer(control);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("note 1\n");
    // The reply is one JSON line; waiting for a whole line keeps a partly received one from the
    // parser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000));
    const QJsonObject reply = QJsonDocument::fromJson(socket.readLine()).object();
    EXPECT_EQ(reply.value(QStringLiteral("result")).toString(), QStringLiteral("accepted"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return credits.size() == 2; }, 5000));
    // The two devices credit independently, so either may come first; the pairs are searched for,
    // not indexed.
    EXPECT_NE(std::find(credits.begin(), credits.end(), std::pair{atCoinAcceptor, Currency::fromUnits(1)}), credits.end());
    EXPECT_NE(std::find(credits.begin(), credits.end(), std::pair{atBillAcceptor, Currency::fromUnits(5)}), credits.end());
    EXPECT_TRUE(sim.waitFor(both(event("inserted"), field("result", QStringLiteral("inhibited")))));

    sim.write("quit");
    EXPECT_TRUE(sim.waitForExit());
    EXPECT_FALSE(QFileInfo::exists(coinLink)) << "the links go with the simulator";
}
