// The print control's watch at a CUPS server with 50 jobs queued (scripts/bench starts a private
// cupsd and names it in CUPS_SERVER): it looks at the printers and every job once a second on its
// own thread. What counts is the CPU time of a look, measured over ten looks while the rest of
// the program sleeps; goal: at most 5 ms, 0.5 % of a core while that many jobs wait.
#include "platform/Spooler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>

namespace {

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_SpoolWatchLook_50Jobs(benchmark::State &state)
{
    std::string error;
    auto spooler = std::getenv("CUPS_SERVER") ? quaylo::platform::openSpooler(error) : nullptr;
    if (!spooler) {
        state.SkipWithError("no CUPS server (scripts/bench starts one)");
        return;
    }
    constexpr int looks = 10;
    double cpuMs = 0;
    std::size_t jobs = 0;
    for (auto _ : state) {
        spooler->startWatch([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the first look, reading everything anew
        bool overflowed = false;
        jobs = spooler->takeNotices(overflowed).size();
        const double before = processCpuMs();
        std::this_thread::sleep_for(std::chrono::seconds(looks));
        cpuMs = (processCpuMs() - before) / looks;
    }
    state.counters["jobs"] = static_cast<double>(jobs);
    state.counters["cpu_ms_per_look"] = cpuMs;
    state.counters["goal_cpu_ms"] = 5.0;
}
BENCHMARK(BM_SpoolWatchLook_50Jobs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
