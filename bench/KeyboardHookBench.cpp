// What a key event costs the kiosk: the lock's decision over its chords and the dispatch to the
// key stream's listeners, next to a plain call of one listener in the same run.

#include "lockdown/KeyChords.h"
#include "lockdown/TvnApplicationEvents.h"
#include "platform/VirtualKeys.h"

#include <benchmark/benchmark.h>

using namespace quaylo;
namespace vk = platform::vk;

namespace {

// Plays events to its listener as a backend would.
class PlayingHook : public platform::KeyboardHook
{
public:
    bool install() override { return true; }
    bool remove() override { return true; }
    bool installed() const override { return true; }
    std::vector<platform::KeyChord> setSwallowed(const std::vector<platform::KeyChord> &chords) override
    {
        m_chords = chords;
        return {};
    }
    void setListener(Listener listener) override { m_listener = std::move(listener); }
    int eventDescriptor() const override { return -1; }
    void processEvents() override {}

    void play(platform::KeyEvent event)
    {
        event.swallowed = chordsTake(m_chords, event); // the decision, as the backends make it
        m_listener(event);
    }

private:
    std::vector<platform::KeyChord> m_chords;
    Listener m_listener;
};

const platform::KeyEvent kEvent{'A', true, false, true, false, 0, false};

void BM_KeyEvent_DecisionAndDispatch(benchmark::State &state)
{
    auto owned = std::make_unique<PlayingHook>();
    PlayingHook &hook = *owned;
    TvnApplicationEvents events(std::move(owned));
    WinLockFlags all;
    all.noWinkeys = all.noAltTab = all.noAltEsc = all.noCtrlEsc = all.noCtrlShiftEsc = all.noShiftF10 = all.noAltF4 =
        all.noCtrlAltF12 = all.noCtrlAltDel = true;
    hook.setSwallowed(lockChords(true, all, {0x4000 | vk::F1, 0x4000 | (vk::F1 + 4), 0x8000 | 'Q'}));
    std::uint64_t seen = 0;
    const auto screenSaver = events.addKeyListener([&](const platform::KeyEvent &) { ++seen; });
    const auto hotKey = events.addKeyListener([&](const platform::KeyEvent &e) { seen += e.swallowed; });
    for (auto _ : state)
        hook.play(kEvent);
    benchmark::DoNotOptimize(seen);
}

void BM_KeyEvent_PlainCall(benchmark::State &state)
{
    std::uint64_t seen = 0;
    const std::function<void(const platform::KeyEvent &)> listener = [&](const platform::KeyEvent &) { ++seen; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(&kEvent);
        listener(kEvent);
    }
    benchmark::DoNotOptimize(seen);
}

} // namespace

BENCHMARK(BM_KeyEvent_DecisionAndDispatch);
BENCHMARK(BM_KeyEvent_PlainCall);

BENCHMARK_MAIN();
