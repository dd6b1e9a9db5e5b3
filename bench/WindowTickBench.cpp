// One tick of the window manager with 50 foreign windows on a real X server (scripts/bench
// starts Xvfb and names it in QUAYLO_BENCH_DISPLAY): enumerate, compare, apply the rules. The
// CPU time per tick is what counts; goal: at most 0.2 ms, 0.2 % of a core at the 100 ms tick.

#include "WindowTicks.h"

#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

using namespace quaylo;

namespace {

void BM_WindowManagerTick_50Windows(benchmark::State &state)
{
    const char *name = std::getenv("QUAYLO_BENCH_DISPLAY");
    std::string error;
    auto system = name ? platform::openWindowSystem(name, error) : nullptr;
    if (!system) {
        state.SkipWithError("no X server (scripts/bench starts one)");
        return;
    }
    // The windows belong to another process: the kiosk's own are never looked at.
    int ready[2];
    if (pipe(ready) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t program = fork();
    if (program == 0) {
        Display *foreign = XOpenDisplay(name);
        for (int i = 0; i < 50; ++i) {
            const Window window = XCreateSimpleWindow(foreign, DefaultRootWindow(foreign), i, i, 200, 100, 0, 0, 0);
            const std::string title = "Program " + std::to_string(i);
            XStoreName(foreign, window, title.c_str());
            XClassHint hint{const_cast<char *>("program"), const_cast<char *>("Program")};
            XSetClassHint(foreign, window, &hint);
            XMapWindow(foreign, window);
        }
        XSync(foreign, False);
        [[maybe_unused]] const auto written = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    [[maybe_unused]] const auto got = read(ready[0], &byte, 1);

    measureWindowTicks(state, *system);
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

} // namespace

BENCHMARK(BM_WindowManagerTick_50Windows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
