// From a coin dropping into the simulated acceptor to OnCreditAmount, over a real pseudo-terminal,
// for several poll intervals. The simulated device answers after the time a poll and its reply
// take on a 9600-baud line (about 22 ms), and coins arrive at random moments of the poll cycle.
// What a customer notices is the slowest coin: worst_over_poll_ms is the worst latency less the
// interval, against the goal of 30 ms (the line itself needs about 26).

#include "payment/TCCTalkAcceptor.h"

#include "SimulatedLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

using namespace quaylo;

namespace {

template <typename Done>
bool runEventsUntil(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A poll (5 bytes) and a read-events reply (16 bytes) at 9600 baud, 10 bits a byte.
constexpr int kExchangeMs = 22;
constexpr double kGoalOverPollMs = 30;

void CoinToCreditAmount(benchmark::State &state)
{
    const int intervalMs = static_cast<int>(state.range(0));
    sim::SimulatedDevice device(sim::SimulatedDevice::Kind::Coin, {true, 1, static_cast<std::uint8_t>(intervalMs)});
    sim::SimulatedLine line(device, {false, kExchangeMs});
    TCCTalkAcceptor acceptor;
    acceptor.setPort(line.devicePath());
    acceptor.setEnabledCanals(QStringLiteral("-1"));
    acceptor.setAmountCanals(QStringLiteral("1"));
    bool credited = false;
    acceptor.OnCreditAmount = [&credited](TCCTalkAcceptor &, Currency) { credited = true; };
    acceptor.Loaded();
    acceptor.setActive(true);
    if (!runEventsUntil([&] { return acceptor.EventCounter() >= 0; }, 5000)) {
        state.SkipWithError("the acceptor never polled");
        return;
    }

    std::mt19937 random(7);
    double totalMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        runEventsFor(std::uniform_int_distribution<int>(0, intervalMs)(random));
        credited = false;
        QElapsedTimer clock;
        clock.start();
        device.insert(1);
        if (!runEventsUntil([&] { return credited; }, 10 * intervalMs + 1000)) {
            state.SkipWithError("a coin was never credited");
            return;
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000);
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["poll_ms"] = intervalMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_over_poll_ms"] = worstMs - intervalMs;
    state.counters["goal_over_poll_ms"] = kGoalOverPollMs;
}

} // namespace

BENCHMARK(CoinToCreditAmount)->Arg(20)->Arg(50)->Arg(200)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
