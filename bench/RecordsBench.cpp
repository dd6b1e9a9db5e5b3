// Encoding and decoding of the exchange records and lists.

#include "protocol/ExchangeRecords.h"

#include <benchmark/benchmark.h>

using namespace quaylo;

namespace {

// One filled-in sale, which the list benchmarks repeat to the length they need.
TSaleRec sampleSale()
{
    TSaleRec sale;
    sale.ReceiptDate = 46000.5;
    sale.WareName = QStringLiteral("Colour print A4, double-sided");
    sale.WareType = wtPrint;
    sale.PayType = ptMachineCash;
    sale.Quantity = 3;
    sale.Amount = Currency::fromRaw(15000);
    return sale;
}

void BM_EncodeSessionCost(benchmark::State &state)
{
    const TSessionCostRec cost{46000.25, Currency::fromRaw(50000), false, 0.0625, Currency::fromRaw(1200),
                               Currency::fromRaw(38000), true, Currency::fromRaw(0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeRecord(cost));
}

void BM_DecodeSessionCost(benchmark::State &state)
{
    // Only the first two fields are given and the others keep their defaults. The bytes are made
    // once, outside the timing.
    const QByteArray bytes = encodeRecord(TSessionCostRec{46000.25, Currency::fromRaw(50000)});
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRecord<TSessionCostRec>(bytes));
}

void BM_EncodeUserRec(benchmark::State &state)
{
    TUserRec user;
    user.UserName = QStringLiteral("m.mustermann");
    // The street holds a letter outside ASCII, so the encoder meets more than plain ASCII text.
    // The escape takes exactly four hex digits, so the e after it stays a letter of its own.
    user.Adress = QStringLiteral("Hauptstra\u00DFe 1");
    user.Mail = QStringLiteral("m@example.org");
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeRecord(user));
}

void BM_DecodeUserRec(benchmark::State &state)
{
    // Only the name is set here, while BM_EncodeUserRec fills three texts, so the two timings are
    // not for the same record.
    TUserRec user;
    user.UserName = QStringLiteral("m.mustermann");
    const QByteArray bytes = encodeRecord(user);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRecord<TUserRec>(bytes));
}

void BM_EncodeSaleList(benchmark::State &state)
{
    const TSaleList list(state.range(0), sampleSale());
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeList(list));
    // Counts records rather than lists: 500 iterations over 1000 sales make 500,000 items. Similar
    // rates for 10 and 1000 sales mean the cost grows in step with the length.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DecodeSaleList(benchmark::State &state)
{
    const QByteArray bytes = encodeList(TSaleList(state.range(0), sampleSale()));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeList<TSaleRec>(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_EncodeSessionCost);
BENCHMARK(BM_DecodeSessionCost);
BENCHMARK(BM_EncodeUserRec);
BENCHMARK(BM_DecodeUserRec);
BENCHMARK(BM_EncodeSaleList)->Arg(10)->Arg(1000);
BENCHMARK(BM_DecodeSaleList)->Arg(10)->Arg(1000);

BENCHMARK_MAIN();
