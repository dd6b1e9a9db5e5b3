// From a coin dropping into the simulated acceptor to OnCreditAmount, over a real pseudo-terminal,
// for several poll intervals. Coins arrive at a random moment of the poll cycle, so the latency
// should be about half the interval plus the exchange itself; the counters show the ratio.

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

void CoinToCreditAmount(benchmark::State &state)
{
    const int intervalMs = static_cast<int>(state.range(0));
    sim::SimulatedDevice device(sim::SimulatedDevice::Kind::Coin, {true, 1, static_cast<std::uint8_t>(intervalMs)});
    sim::SimulatedLine line(device, {});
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
    state.counters["mean_per_poll"] = meanMs / intervalMs;
}

} // namespace

BENCHMARK(CoinToCreditAmount)->Arg(20)->Arg(50)->Arg(200)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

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
