// The acceptor driver against the simulated devices over a real pseudo-terminal.

#include "payment/TCCTalkAcceptor.h"

#include "CCTalkFuzzTarget.h"
#include "SimulatedLine.h"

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
        starts = stops = 0;
        device = std::make_unique<SimulatedDevice>(setup.kind, setup.device);
        line = std::make_unique<SimulatedLine>(*device, setup.line);
        line->OnReceived = [this](const TCCTalkMessage &frame) { wire.push_back(frame.bytes()); };
        acceptor.setAcceptorType(setup.kind == SimulatedDevice::Kind::Coin ? atCoinAcceptor : atBillAcceptor);
        acceptor.setPort(line->devicePath());
        acceptor.setEnabledCanals(QStringLiteral("-1|-1|-1|0|-1"));
        acceptor.setAmountCanals(QStringLiteral("0.5|1|2|5"));
        acceptor.setReplyTimeout(300);
        acceptor.setRestartInterval(300);
        acceptor.OnCreditCanal = [this](TCCTalkAcceptor &, int canal) { canals.push_back(canal); };
        acceptor.OnCreditAmount = [this](TCCTalkAcceptor &, Currency amount) { amounts.push_back(amount); };
        acceptor.OnError = [this](TCCTalkAcceptor &, TAcceptorError error) { errors.push_back(error); };
        acceptor.OnStart = [this](TCCTalkAcceptor &) { ++starts; };
        acceptor.OnStop = [this](TCCTalkAcceptor &) { ++stops; };
        acceptor.OnEventCounter = [this](TCCTalkAcceptor &, int counter) { counters.push_back(counter); };
        acceptor.Loaded();
    }

    // Active and through at least one poll.
    void startPolling()
    {
        acceptor.setActive(true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return polls() >= 1; }, 3000));
    }

    std::size_t polls() const
    {
        const int header = acceptor.AcceptorType() == atCoinAcceptor ? 229 : 159;
        return static_cast<std::size_t>(std::count_if(wire.begin(), wire.end(), [header](const QByteArray &f) {
            return static_cast<std::uint8_t>(f[3]) == header;
        }));
    }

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

TEST_F(AcceptorOnLine, NoReplyStopsWithDeviceErrorAndStartsOver)
{
    open();
    startPolling();
    line->dropNextReply();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    EXPECT_EQ(errors, std::vector<TAcceptorError>{aeDevice});
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(acceptor.Running());
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts == 2; }, 3000));
    // Coins inserted while it was down are still credited after the restart.
    device->insert(2);
    waitPolls();
    EXPECT_EQ(canals, std::vector<int>{2});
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
    startPolling();
    line.reset(); // a USB adapter pulled out: the device no longer answers
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.empty(); }, 3000));
    EXPECT_EQ(errors.front(), aeDevice);
    EXPECT_FALSE(acceptor.Running());
    EXPECT_EQ(stops, 1);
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
