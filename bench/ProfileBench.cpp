// Reading a profile into the tree, next to pugixml parsing the same text alone in the same run.
// Goal: reading the default profile takes at most 2.5 times the parse alone.

#include "core/RegionalSettings.h"
#include "profile/BuiltInProfiles.h"
#include "profile/ProfileXml.h"
#include "profile/ProfileXmlAccess.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <chrono>

using namespace quaylo;

namespace {

// Writing and reading share this one object, so a text made here is read back under the settings
// it was written with.
const RegionalSettings kRegional;

// Hundreds of window rules (with child windows) and price zones (with blocks).
const QString &largeProfile()
{
    // Built on the first call and kept. The callers pass the text in before their timing loop
    // starts, so building the tree and writing it out is not measured.
    static const QString text = [] {
        TMervane tree = defaultProfile();
        for (int i = 0; i < 400; ++i) {
            TWindowSecurityItem rule;
            rule.RegExprFileName = QStringLiteral("program%1.exe").arg(i);
            rule.RegExprCaption = QStringLiteral("*Window %1*").arg(i);
            rule.RegExprClassName = QStringLiteral("*");
            rule.ChildItems.Items = {{i, QStringLiteral("OK"), QStringLiteral("Button")},
                                     {i + 1, QStringLiteral("Cancel"), QStringLiteral("Button")}};
            tree.Security.WindowSecurityItems.Items.push_back(rule);
        }
        for (int i = 0; i < 300; ++i) {
            TDayPricingItem zone;
            // Hours repeat every 24 zones and the day sets every 128, while the raw prices below
            // differ in every zone. For i = 25 the zone runs from 1/24 to 2/24; for i = 23 it ends
            // at exactly 1.0.
            zone.setStartTime((i % 24) / 24.0);
            zone.setEndTime(((i % 24) + 1) / 24.0);
            zone.WeekDays = static_cast<TWeekDays>(i % 128);
            zone.BulkPricingItems = {{30, Currency::fromRaw(10000 + i)}, {60, Currency::fromRaw(18000 + i)}};
            tree.Brovik.SessionPricing.DayPricing.push_back(zone);
        }
        return writeProfile(tree, kRegional);
    }();
    return text;
}

const QString &defaultDocument()
{
    static const QString text = defaultProfileText(kRegional);
    return text;
}

void readIntoTree(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readProfile(text, kRegional));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void parseOnce(const QString &text)
{
    // What the reader does before it reads a value: the conversion to UTF-8 and the same parse.
    QByteArray utf8 = text.toUtf8();
    // The parse works inside utf8 and the document keeps pointing into it, so the buffer must
    // outlive the document: it is declared first and therefore destroyed last. The parse also
    // overwrites the buffer, which is why each call converts the text again.
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer_inplace(utf8.data(), static_cast<std::size_t>(utf8.size()),
                                                          profilexml::ProfileParseOptions, pugi::encoding_utf8));
}

void parseOnly(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        parseOnce(text);
    // Counted from the same text.size() as in readIntoTree, so the two rates can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// Reading and parsing alone, turn about, so that both see the same machine: the ratio and its goal.
void readOverParse(benchmark::State &state, const QString &text)
{
    using Clock = std::chrono::steady_clock;
    // The braces matter: a duration declared without them starts with an indeterminate count.
    Clock::duration reading{};
    Clock::duration parsing{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(readProfile(text, kRegional));
        const auto read = Clock::now();
        parseOnce(text);
        // The clock is read here before any sum is updated, so the bookkeeping falls outside both
        // spans. The tree from readProfile is already destroyed when read is taken, so its
        // teardown counts as reading.
        parsing += Clock::now() - read;
        reading += read - start;
    }
    // A ratio of the totals, not a mean of ratios: 50 ms of reading against 25 ms of parsing gives
    // 2.0. The goal is only printed beside it; missing it does not fail the run.
    state.counters["read_over_parse"] = static_cast<double>(reading.count()) / static_cast<double>(parsing.count());
    state.counters["goal_at_most"] = 2.5;
}

void BM_ReadProfile_Default(benchmark::State &state)
{
    readIntoTree(state, defaultDocument());
}
void BM_PugixmlOnly_Default(benchmark::State &state)
{
    parseOnly(state, defaultDocument());
}
void BM_ReadProfile_Large(benchmark::State &state)
{
    readIntoTree(state, largeProfile());
}
void BM_PugixmlOnly_Large(benchmark::State &state)
{
    parseOnly(state, largeProfile());
}
void BM_ReadOverParse_Default(benchmark::State &state)
{
    readOverParse(state, defaultDocument());
}
void BM_ReadOverParse_Large(benchmark::State &state)
{
    readOverParse(state, largeProfile());
}
void BM_WriteProfile_Large(benchmark::State &state)
{
    // Read once before the loop, so that only the writing is timed.
    const TMervane tree = readProfile(largeProfile(), kRegional);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeProfile(tree, kRegional));
}

} // namespace

BENCHMARK(BM_ReadProfile_Default);
BENCHMARK(BM_PugixmlOnly_Default);
BENCHMARK(BM_ReadProfile_Large);
BENCHMARK(BM_PugixmlOnly_Large);
BENCHMARK(BM_ReadOverParse_Default);
BENCHMARK(BM_ReadOverParse_Large);
BENCHMARK(BM_WriteProfile_Large);

BENCHMARK_MAIN();
