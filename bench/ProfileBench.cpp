// Reading a profile into the tree, next to pugixml parsing the same text alone in the same run.

#include "core/RegionalSettings.h"
#include "profile/BuiltInProfiles.h"
#include "profile/ProfileXml.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

using namespace quaylo;

namespace {

const RegionalSettings kRegional;

// Hundreds of window rules (with child windows) and price zones (with blocks).
const QString &largeProfile()
{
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

void parseOnly(benchmark::State &state, const QString &text)
{
    // The same conversion to UTF-8 that the reader makes, then the DOM alone.
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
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
void BM_WriteProfile_Large(benchmark::State &state)
{
    const TMervane tree = readProfile(largeProfile(), kRegional);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeProfile(tree, kRegional));
}

} // namespace

BENCHMARK(BM_ReadProfile_Default);
BENCHMARK(BM_PugixmlOnly_Default);
BENCHMARK(BM_ReadProfile_Large);
BENCHMARK(BM_PugixmlOnly_Large);
BENCHMARK(BM_WriteProfile_Large);

BENCHMARK_MAIN();
