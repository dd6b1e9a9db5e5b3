// One tick of the window manager with 50 foreign windows on Windows (run under Wine by
// scripts/bench): enumerate, compare, apply the rules, as bench/WindowTickBench.cpp does on X11.
// The windows belong to another process, this program started again with --foreign-windows.

#include "WindowTicks.h"

#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <string>

using namespace quaylo;

namespace {

constexpr int kWindows = 50;
const wchar_t *const kReadyEvent = L"Local\\quaylo-bench-windows-ready";
const wchar_t *const kEndEvent = L"Local\\quaylo-bench-windows-end";

// The foreign program: its windows shown until it is told to end.
int holdForeignWindows()
{
    for (int i = 0; i < kWindows; ++i) {
        const std::wstring title = L"Program " + std::to_wstring(i);
        CreateWindowExW(0, L"STATIC", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, i, i, 200, 100, nullptr, nullptr,
                        nullptr, nullptr);
    }
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, kReadyEvent);
    HANDLE end = OpenEventW(SYNCHRONIZE, FALSE, kEndEvent);
    if (!ready || !end)
        return 1;
    SetEvent(ready);
    MSG message;
    while (MsgWaitForMultipleObjects(1, &end, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return 0;
}

void BM_WindowManagerTick_50Windows(benchmark::State &state)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kReadyEvent);
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, kEndEvent);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --foreign-windows";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program)
        || WaitForSingleObject(ready, 20000) != WAIT_OBJECT_0) {
        state.SkipWithError("the program with the foreign windows did not start");
        return;
    }
    std::string error;
    auto system = platform::openWindowSystem("", error);
    measureWindowTicks(state, *system);
    SetEvent(end);
    WaitForSingleObject(program.hProcess, 5000);
    CloseHandle(program.hProcess);
    CloseHandle(program.hThread);
    CloseHandle(ready);
    CloseHandle(end);
}

} // namespace

BENCHMARK(BM_WindowManagerTick_50Windows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--foreign-windows") == 0)
        return holdForeignWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
