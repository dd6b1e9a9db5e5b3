// The acceptor driver against the simulated devices over a real pseudo-terminal.

#include "payment/TCCTalkAcceptor.h"

#include "CCTalkFuzzTarget.h"
#include "SimulatedLine.h"

#include <QFile>
#include <QTest>

#include <random>

#include <gtest/gtest.h>

using namespace quaylo;
using sim::SimulatedDevice;
using sim::SimulatedLine;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

struct LineSetup
{
    SimulatedDevice::Kind kind = SimulatedDevice::Kind::Coin;
    SimulatedDevice::Options device{true, 1, 20}; // poll every 20 ms
    SimulatedLine::Options line{};
};

class AcceptorOnLine : public testing::Test
{
protected:
    void open(LineSetup setup = {})
    {
        wire.clear();
        canals.clear();
        amounts.clear();
        errors.clear();
        counters.clear();
        lost.clear();
        mute = false;
        starts = stops = 0;
        device = std::make_unique<SimulatedDevice>(setup.kind, setup.device);
        line = std::make_unique<SimulatedLine>(*device, setup.line);
        line->OnReceived = [this](const TCCTalkMessage &frame) {
            wire.push_back(frame.bytes());
            if (mute) // the device hears and obeys, but its answers never arrive
                line->dropNextReply();
        };
        configure(acceptor, setup.kind);
    }

    void configure(TCCTalkAcceptor &target, SimulatedDevice::Kind kind)
    {
        target.setAcceptorType(kind == SimulatedDevice::Kind::Coin ? atCoinAcceptor : atBillAcceptor);
        target.setPort(line->devicePath());
        target.setEventCounter(-1); // a new device, even where its line has the old one's name
        target.setEnabledCanals(QStringLiteral("-1|-1|-1|0|-1"));
        target.setAmountCanals(QStringLiteral("0.5|1|2|5"));
        // Roomy: a loaded test machine must not pass for a silent device.
        target.setReplyTimeout(1000);
        target.setPollReplyTimeout(300);
        target.setRestartInterval(300);
        target.OnCreditCanal = [this](TCCTalkAcceptor &, int canal) { canals.push_back(canal); };
        target.OnCreditAmount = [this](TCCTalkAcceptor &, Currency amount) { amounts.push_back(amount); };
        target.OnError = [this](TCCTalkAcceptor &, TAcceptorError error) { errors.push_back(error); };
        target.OnStart = [this](TCCTalkAcceptor &) { ++starts; };
        target.OnStop = [this](TCCTalkAcceptor &) { ++stops; };
        target.OnEventCounter = [this](TCCTalkAcceptor &, int counter) { counters.push_back(counter); };
        target.OnEventsLost = [this](TCCTalkAcceptor &, int count) { lost.push_back(count); };
        target.setInhibitCheckInterval(0); // only where a test asks for it
        target.Loaded();
    }

    // Active and through at least one poll.
    void startPolling()
    {
        acceptor.setActive(true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return polls() >= 1; }, 3000));
    }

    std::size_t polls() const { return sent(acceptor.AcceptorType() == atCoinAcceptor ? 229 : 159); }

    std::size_t sent(int header) const
    {
        return static_cast<std::size_t>(std::count_if(wire.begin(), wire.end(), [header](const QByteArray &f) {
            return static_cast<std::uint8_t>(f[3]) == header;
        }));
    }

    // The device has every channel the driver enables, and no master inhibit.
    bool deviceArmed() const { return device->masks()[0] == 0x17 && device->masterEnabled(); }

    // Waits for `count` more polls, so that whatever the device holds has been read.
    void waitPolls(std::size_t count = 2)
    {
        const std::size_t target = polls() + count;
        ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= target; }, 3000));
    }

    std::unique_ptr<SimulatedDevice> device;
    std::unique_ptr<SimulatedLine> line;
    TCCTalkAcceptor acceptor;
    std::vector<QByteArray> wire;
    std::vector<int> canals;
    std::vector<Currency> amounts;
    std::vector<TAcceptorError> errors;
    std::vector<int> counters;
    std::vector<int> lost;
    bool mute = false;
    int starts = 0;
    int stops = 0;
};

} // namespace

TEST(CCTalkFrames, ChecksumAndSplitting)
{
    // The polling-priority request of a coin acceptor, and a read split and joined arbitrarily.
    EXPECT_EQ(TCCTalkMessage::make(2, 1, 249).bytes(), bytes({2, 0, 1, 249, 4}));
    const QByteArray two = bytes({1, 2, 2, 0, 1, 20, 230}) + bytes({1, 0, 2, 0, 253});
    CCTalkReceiveQueue queue;
    std::vector<TCCTalkMessage> frames;
    for (const char b : two.first(3)) {
        queue.append(QByteArray(1, b));
        EXPECT_FALSE(queue.takeFrame());
    }
    queue.append(two.mid(3));
    while (auto frame = queue.takeFrame())
        frames.push_back(*frame);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0].Data, (TCCTalkData{1, 20}));
    EXPECT_TRUE(frames[0].checksumValid());
    EXPECT_TRUE(frames[1].checksumValid());
    EXPECT_EQ(queue.pending(), 0);
}

TEST(CCTalkChannels, MasksAmountsAndPollingPriority)
{
    using Masks = std::array<std::uint8_t, 2>;
    EXPECT_EQ(TCCTalkAcceptor::ChannelMasks(QStringLiteral("-1|0|-1")), (Masks{5, 0}));
    EXPECT_EQ(TCCTalkAcceptor::ChannelMasks(QStringLiteral(" -1 |x||||||-1|-1||||||| -1")), (Masks{0x81, 0x81}));
    EXPECT_EQ(TCCTalkAcceptor::ChannelMasks(QString()), (Masks{0, 0}));

    EXPECT_EQ(TCCTalkAcceptor::ChannelAmount(QStringLiteral("0.5|2|x"), 1), Currency::fromRaw(5000));
    EXPECT_EQ(TCCTalkAcceptor::ChannelAmount(QStringLiteral("0.5|2|x"), 2), Currency::fromUnits(2));
    for (const int canal : {0, 3, 4, -1})
        EXPECT_EQ(TCCTalkAcceptor::ChannelAmount(QStringLiteral("0.5|2|x"), canal), Currency()) << canal;

    struct Case { TCCTalkData reply; std::optional<int> interval; };
    const Case cases[] = {
        {{3, 1}, 1000},  {{2, 20}, 200},  {{1, 50}, 50},      {{4, 2}, 120000},
        {{0, 0}, 200},   {{0}, 200},      {{0, 255}, 200},    {{12, 5}, 777}, // unknown units keep the interval
        {{9, 255}, INT_MAX},              {{}, std::nullopt}, {{3}, std::nullopt}, {{3, 1, 0}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCCTalkAcceptor::PollIntervalFromPriority(c.reply, 777), c.interval) << int(c.reply.size());
}

TEST_F(AcceptorOnLine, StartSequencesPutTheExactBytesOnTheWire)
{
    struct Case { SimulatedDevice::Kind kind; bool testmode; std::vector<QByteArray> expected; };
    const Case cases[] = {
        {SimulatedDevice::Kind::Coin, false, {bytes({2, 2, 1, 231, 0x17, 0, 253}), bytes({2, 0, 1, 249, 4}), bytes({2, 0, 1, 229, 24})}},
        {SimulatedDevice::Kind::Coin, true, {bytes({2, 2, 1, 231, 255, 255, 22}), bytes({2, 0, 1, 249, 4}), bytes({2, 0, 1, 229, 24})}},
        {SimulatedDevice::Kind::Note, false, {bytes({40, 2, 1, 231, 0x17, 0, 215}), bytes({40, 1, 1, 228, 1, 241}),
                                              bytes({40, 1, 1, 153, 0, 61}), bytes({40, 0, 1, 249, 222}), bytes({40, 0, 1, 159, 56})}},
        {SimulatedDevice::Kind::Note, true, {bytes({40, 2, 1, 231, 255, 255, 240}), bytes({40, 1, 1, 228, 1, 241}),
                                             bytes({40, 1, 1, 153, 0, 61}), bytes({40, 0, 1, 249, 222}), bytes({40, 0, 1, 159, 56})}},
    };
    for (const Case &c : cases) {
        open({c.kind});
        acceptor.setTestmode(c.testmode);
        acceptor.setActive(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wire.size() >= c.expected.size(); }, 3000));
        EXPECT_EQ(std::vector<QByteArray>(wire.begin(), wire.begin() + static_cast<long>(c.expected.size())), c.expected);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(device->masks()[0], c.testmode ? 255 : 0x17);
        EXPECT_EQ(device->masterEnabled(), true);
        acceptor.setActive(false);
    }
}

TEST_F(AcceptorOnLine, CreditsNewCoinsOldestFirstButNeverWhatWasThereBeforeTheStart)
{
    open();
    // Money the device took before this driver knew it belongs to an earlier run.
    device->setCounter(0);
    device->insert(1);
    device->insert(2);
    startPolling();
    waitPolls();
    EXPECT_TRUE(canals.empty());

    // Two coins between two polls, and a disabled channel the device itself refuses.
    device->insert(3);
    device->insert(2);
    device->insert(4);
    waitPolls();
    EXPECT_EQ(canals, (std::vector<int>{3, 2}));
    EXPECT_EQ(amounts, (std::vector<Currency>{Currency::fromUnits(2), Currency::fromUnits(1)}));
    EXPECT_EQ(errors, std::vector<TAcceptorError>{aeReadCredit});
    EXPECT_EQ(acceptor.EventCounter(), device->counter());

    // A channel without a value only names its channel; polling goes on after the error.
    device->insert(5);
    waitPolls();
    EXPECT_EQ(canals.back(), 5);
    EXPECT_EQ(amounts.size(), 2U);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);
    // Where the handled events end, after each poll that moved it.
    EXPECT_EQ(counters, (std::vector<int>{2, 5, 6}));
}

TEST_F(AcceptorOnLine, CounterWrapsFrom255To1)
{
    open();
    // A buffer full of real coins, so that a wrong count of new events credits a stale one.
    device->handle(TCCTalkMessage::make(cctalk::CoinAcceptorAddress, cctalk::HostAddress, cctalk::HeaderModifyInhibitStatus, {255, 255}));
    for (int i = 0; i < 5; ++i)
        device->insert(3);
    device->setCounter(254);
    startPolling();
    device->insert(1);
    device->insert(2);
    waitPolls();
    EXPECT_EQ(device->counter(), 1);
    EXPECT_EQ(canals, (std::vector<int>{1, 2}));
}

TEST_F(AcceptorOnLine, DeviceResetCreditsNothingAndEnablesTheChannelsAgain)
{
    for (const auto kind : {SimulatedDevice::Kind::Coin, SimulatedDevice::Kind::Note}) {
        open({kind});
        startPolling();
        device->insert(1);
        waitPolls();
        ASSERT_EQ(canals, std::vector<int>{1});

        device->powerCycle();
        ASSERT_EQ(device->masks()[0], 0);
        waitPolls(3);
        EXPECT_EQ(canals, std::vector<int>{1}) << "phantom credits after a reset";
        EXPECT_EQ(device->masks()[0], 0x17);
        EXPECT_TRUE(device->masterEnabled());
        device->insert(2);
        waitPolls();
        EXPECT_EQ(canals, (std::vector<int>{1, 2}));
        EXPECT_TRUE(errors.empty());
        acceptor.setActive(false);
    }
}

TEST_F(AcceptorOnLine, ResumesFromAKnownCounter)
{
    // A program restarted after a crash knows which events it already credited.
    open();
    device->handle(TCCTalkMessage::make(cctalk::CoinAcceptorAddress, cctalk::HostAddress, cctalk::HeaderModifyInhibitStatus, {255, 255}));
    device->insert(1);
    device->insert(2);
    device->insert(3);
    acceptor.setEventCounter(1);
    startPolling();
    waitPolls();
    EXPECT_EQ(canals, (std::vector<int>{2, 3}));
}

TEST_F(AcceptorOnLine, AnUnansweredPollIsAskedAgainWithoutStopping)
{
    open();
    startPolling();
    const std::size_t before = wire.size();
    line->dropNextReply();
    device->insert(2);
    waitPolls(3);
    EXPECT_EQ(canals, std::vector<int>{2});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(starts, 1);
    // Nothing but polls on the line: the device was never set up again.
    EXPECT_EQ(sent(231), 1U);
    EXPECT_GE(wire.size() - before, 3U);
}

TEST_F(AcceptorOnLine, ADeviceThatStopsAnsweringIsInhibitedAndStartedAgain)
{
    open();
    acceptor.setPollRetries(2);
    startPolling();
    mute = true;
    const std::size_t pollsBefore = polls();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    EXPECT_EQ(errors, std::vector<TAcceptorError>{aeDevice});
    EXPECT_EQ(polls() - pollsBefore, 3U); // the poll and its two retries
    EXPECT_EQ(stops, 1);
    // Nobody can poll it now, so it must not take money either.
    ASSERT_TRUE(QTest::qWaitFor([this] { return device->masks()[0] == 0; }, 3000));
    EXPECT_EQ(device->insert(1), SimulatedDevice::Insertion::Inhibited);

    mute = false;
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts == 2; }, 3000));
    device->insert(2);
    waitPolls();
    EXPECT_EQ(canals, std::vector<int>{2});
}

TEST_F(AcceptorOnLine, ANakIsAFailedCommand)
{
    open();
    line->nakNextReply(); // to the inhibit settings: the channels are not what the driver asked for
    acceptor.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    EXPECT_EQ(errors, std::vector<TAcceptorError>{aeDevice});
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(polls(), 0U);
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts == 1; }, 3000));
    EXPECT_TRUE(deviceArmed());
}

TEST_F(AcceptorOnLine, ResetsTheCounterCannotShowAreNoticedAndCoinsAreCreditedAgain)
{
    using Kind = SimulatedDevice::Kind;
    struct Case
    {
        const char *name;
        Kind kind;
        int coinsBefore;      // credited before the reset
        bool answersStatus;   // the device reports its inhibit status (230)
        int checkInterval;    // how often the driver reads it back (0: never)
        int inhibitedEvent;   // after the reset: -1 nothing, 0 a coin or note, else this event code
    };
    const Case cases[] = {
        {"reset, then a coin: the counter goes backwards", Kind::Coin, 2, true, 0, 0},
        {"reset from counter 0, then a coin refused as inhibited", Kind::Coin, 0, true, 0, 0},
        {"the same with a device that cannot report its inhibit status", Kind::Coin, 0, false, 0, 0},
        {"reset, then a coin of an enabled type refused as inhibited", Kind::Coin, 0, true, 0, 128},
        {"reset, then a note refused under the master inhibit", Kind::Note, 0, true, 0, 0},
        {"two resets in a row and no coin: the inhibit status tells", Kind::Coin, 1, true, 200, -1},
        {"two resets in a row and no note: the inhibit status tells", Kind::Note, 1, true, 200, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineSetup setup{c.kind};
        setup.device.answersInhibitStatus = c.answersStatus;
        open(setup);
        acceptor.setInhibitCheckInterval(c.checkInterval);
        startPolling();
        for (int i = 0; i < c.coinsBefore; ++i)
            device->insert(1);
        waitPolls();
        if (c.inhibitedEvent < 0) {
            device->powerCycle();
            waitPolls();
        }
        // A reset and what follows it between two polls.
        device->powerCycle();
        if (c.inhibitedEvent == 0)
            EXPECT_NE(device->insert(2), SimulatedDevice::Insertion::Accepted);
        else if (c.inhibitedEvent > 0)
            device->injectError(static_cast<std::uint8_t>(c.inhibitedEvent));
        ASSERT_TRUE(QTest::qWaitFor([this] { return deviceArmed(); }, 3000));
        device->insert(3);
        waitPolls();
        ASSERT_FALSE(canals.empty());
        EXPECT_EQ(canals.back(), 3);
        EXPECT_EQ(canals.size(), static_cast<std::size_t>(c.coinsBefore + 1)) << "a refused coin was credited";
        EXPECT_EQ(stops, 0);
        acceptor.setActive(false);
    }
}

TEST_F(AcceptorOnLine, MoreEventsThanTheDeviceBuffersAreReportedLost)
{
    open();
    startPolling();
    line->setUnplugged(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    // Six coins while nobody can reach the device: it keeps five.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(device->insert(1 + i % 3), SimulatedDevice::Insertion::Accepted);
    line->setUnplugged(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return canals.size() == 5; }, 5000));
    EXPECT_EQ(lost, std::vector<int>{1});
    EXPECT_EQ(canals, (std::vector<int>{2, 3, 1, 2, 3})); // the oldest one is gone
    EXPECT_EQ(std::count(errors.begin(), errors.end(), aeReadCredit), 1);
    EXPECT_EQ(acceptor.EventCounter(), device->counter());
}

TEST_F(AcceptorOnLine, ADriverThatGoesAwayLeavesTheDeviceInhibited)
{
    open();
    auto leaving = std::make_unique<TCCTalkAcceptor>();
    configure(*leaving, SimulatedDevice::Kind::Coin);
    leaving->setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return deviceArmed(); }, 3000));
    leaving.reset(); // its last frame goes out without the event loop
    EXPECT_TRUE(QTest::qWaitFor([this] { return device->masks()[0] == 0 && device->masks()[1] == 0; }, 1000));
}

TEST_F(AcceptorOnLine, ThePollIntervalIncludesTheTimeOnTheLine)
{
    // Replies take as long as the interval: polling from the start of each request gives one
    // poll per interval, not one per interval plus the exchange.
    open({SimulatedDevice::Kind::Coin, {true, 1, 60}, {false, 60}});
    startPolling();
    const std::size_t before = polls();
    QTest::qWait(1200);
    // Where replies are read a few milliseconds late (Windows polls the port): about 16, fewer on
    // a loaded machine.
    EXPECT_GE(polls() - before, 13U) << "about 20 expected; 10 when the exchange is added to the interval";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AcceptorOnLine, BadChecksumStopsSilentlyAndStartsOver)
{
    open();
    startPolling();
    line->corruptNextReply();
    ASSERT_TRUE(QTest::qWaitFor([this] { return stops == 1; }, 3000));
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts == 2; }, 3000));
}

TEST_F(AcceptorOnLine, PollingPriorityOrItsAbsenceSetsTheInterval)
{
    open({SimulatedDevice::Kind::Coin, {true, 3, 1}});
    startPolling();
    EXPECT_EQ(acceptor.PollInterval(), 1000);
    // Answered polls keep the reply timeout (300 ms here) from firing between them.
    waitPolls(1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(stops, 0);
    acceptor.setActive(false);

    // No answer to the request: not an error, the common interval instead.
    open({SimulatedDevice::Kind::Note, {false, 0, 0}});
    acceptor.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return polls() >= 1; }, 3000));
    EXPECT_EQ(acceptor.PollInterval(), 200);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(acceptor.Running());
}

TEST_F(AcceptorOnLine, EchoedFramesAreIgnoredAndSlowRepliesAreAssembled)
{
    for (const bool echo : {false, true}) {
        open({SimulatedDevice::Kind::Note, {true, 1, 20}, {echo, 5}});
        startPolling();
        device->insert(3);
        waitPolls();
        EXPECT_EQ(canals, std::vector<int>{3}) << "echo " << echo;
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(stops, 0);
        acceptor.setActive(false);
    }
}

TEST_F(AcceptorOnLine, SwitchedOffTheDeviceTakesNoMoneyAndTestModeDoesNotRestart)
{
    open();
    startPolling();
    acceptor.setActive(false);
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return device->masks()[0] == 0; }, 3000));
    EXPECT_EQ(device->insert(1), SimulatedDevice::Insertion::Inhibited);

    acceptor.setTestmode(true);
    acceptor.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts == 2; }, 3000));
    EXPECT_EQ(device->masks(), (std::array<std::uint8_t, 2>{255, 255}));
    line->corruptNextReply();
    ASSERT_TRUE(QTest::qWaitFor([this] { return stops == 2; }, 3000));
    QTest::qWait(3 * acceptor.RestartInterval());
    EXPECT_EQ(starts, 2);
}

TEST_F(AcceptorOnLine, ALineThatGoesAwayStopsTheDriver)
{
    open();
    if (!line->closingHangsUp())
        GTEST_SKIP() << "this system's software serial lines cannot hang up";
    startPolling();
    line.reset(); // a USB adapter pulled out: the line hangs up
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    EXPECT_EQ(errors.front(), aeComPort);
    EXPECT_FALSE(acceptor.Running());
    EXPECT_EQ(stops, 1);
}

namespace {

// Read and write system calls this process has made so far.
std::pair<qint64, qint64> systemCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return {-1, -1};
    qint64 reads = -1;
    qint64 writes = -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            reads = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("syscw:"))
            writes = line.mid(6).trimmed().toLongLong();
    }
    return {reads, writes};
}

} // namespace

TEST_F(AcceptorOnLine, AHungUpLineCostsNoCpuOnOrOff)
{
    // Pulled while polling, and pulled just as the acceptor is switched off (its last command
    // still waiting to be written).
    for (const bool switchOff : {false, true}) {
        SCOPED_TRACE(switchOff ? "switched off" : "polling");
        open();
        if (!line->closingHangsUp())
            GTEST_SKIP() << "this system's software serial lines cannot hang up";
        acceptor.setRestartInterval(100);
        startPolling();
        line.reset();
        if (switchOff)
            acceptor.setActive(false);
        QTest::qWait(200);
        const auto [readsBefore, writesBefore] = systemCalls();
        ASSERT_GE(writesBefore, 0);
        QTest::qWait(1000);
        const auto [readsAfter, writesAfter] = systemCalls();
        EXPECT_LT(writesAfter - writesBefore, 100) << "writes retried without a wait";
        EXPECT_LT(readsAfter - readsBefore, 200) << "reads retried without a wait";
        EXPECT_FALSE(acceptor.Running());
    }
}

TEST_F(AcceptorOnLine, MissingPortIsAComPortErrorRetriedLater)
{
    open();
    acceptor.setPort(QStringLiteral("/nonexistent/tty"));
    acceptor.setActive(true);
    EXPECT_EQ(errors, std::vector<TAcceptorError>{aeComPort});
    ASSERT_TRUE(QTest::qWaitFor([this] { return errors.size() == 2; }, 3000));
    EXPECT_EQ(starts, 0);
}

TEST(CCTalkFrames, AnyLineNoiseGivesBoundedFramesAndValidOnesSurvive)
{
    // Random noise, then valid frames read in random chunk sizes: every frame is cut at its own
    // length, and the queue never keeps more than one unfinished frame.
    std::mt19937 random(61212);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> line{static_cast<std::uint8_t>(random())};
        for (int i = static_cast<int>(random() % 300); i > 0; --i)
            line.push_back(static_cast<std::uint8_t>(random()));
        EXPECT_LE(fuzz::fuzzCCTalkLine(line.data(), line.size()), line.size() / 5);

        std::vector<std::uint8_t> frames{static_cast<std::uint8_t>(random())};
        const int count = static_cast<int>(random() % 5) + 1;
        for (int i = 0; i < count; ++i) {
            TCCTalkData data(random() % 12);
            for (auto &b : data)
                b = static_cast<std::uint8_t>(random());
            const QByteArray bytes = TCCTalkMessage::make(1, 2, 0, data).bytes();
            frames.insert(frames.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(fuzz::fuzzCCTalkLine(frames.data(), frames.size()), static_cast<std::size_t>(count));
    }
}
