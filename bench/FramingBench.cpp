// Reassembly throughput, with a plain memcpy of the same bytes in the same run as the yardstick.
// Every byte is copied once, so large frames straddling chunks should reach about memcpy (goal:
// at least 0.9 of it), and the cost per byte must not grow with the number of frames or chunks.

#include "protocol/FrameFormat.h"
#include "protocol/FrameReassembler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

using namespace quaylo;

namespace {

QByteArray framesOf(qsizetype payloadSize, int count)
{
    const QByteArray frame = framing::buildFrame(QByteArray(payloadSize, 'x'));
    QByteArray stream;
    stream.reserve(frame.size() * count);
    for (int i = 0; i < count; ++i)
        stream += frame;
    return stream;
}

void feedInChunks(benchmark::State &state, const QByteArray &stream, qsizetype chunkSize, std::size_t expectedFrames)
{
    std::size_t frames = 0;
    const FrameReassembler::Deliver count = [&frames](const QByteArray &payload) {
        benchmark::DoNotOptimize(payload.constData());
        ++frames;
    };
    for (auto _ : state) {
        FrameReassembler reassembler;
        frames = 0;
        for (qsizetype at = 0; at < stream.size(); at += chunkSize)
            reassembler.feed(QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)), count);
        if (frames != expectedFrames)
            state.SkipWithError("wrong number of frames");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
}

void copyInChunks(benchmark::State &state, const QByteArray &stream, qsizetype chunkSize)
{
    std::vector<char> target(static_cast<std::size_t>(stream.size()));
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            const auto n = static_cast<std::size_t>(std::min(chunkSize, stream.size() - at));
            std::memcpy(target.data() + at, stream.constData() + at, n);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
}

// 64 KiB frames arriving in 256 KiB chunks (frames straddle chunk borders).
const QByteArray &largeFrames()
{
    static const QByteArray stream = framesOf(64 * 1024, 64);
    return stream;
}

void BM_Reassemble_64KiBFrames_256KiBChunks(benchmark::State &state)
{
    feedInChunks(state, largeFrames(), 256 * 1024, 64);
}
void BM_Memcpy_64KiBFrames_256KiBChunks(benchmark::State &state)
{
    copyInChunks(state, largeFrames(), 256 * 1024);
}

// One 1 MiB frame arriving one byte at a time.
const QByteArray &oneMegabyteFrame()
{
    static const QByteArray stream = framesOf(1024 * 1024, 1);
    return stream;
}

void BM_Reassemble_1MiBFrame_1ByteChunks(benchmark::State &state)
{
    feedInChunks(state, oneMegabyteFrame(), 1, 1);
}
void BM_Memcpy_1MiBFrame_1ByteChunks(benchmark::State &state)
{
    copyInChunks(state, oneMegabyteFrame(), 1);
}

// 10,000 small frames in one chunk.
const QByteArray &smallFrames()
{
    static const QByteArray stream = framesOf(16, 10000);
    return stream;
}

void BM_Reassemble_10000SmallFrames_OneChunk(benchmark::State &state)
{
    feedInChunks(state, smallFrames(), smallFrames().size(), 10000);
}
void BM_Memcpy_10000SmallFrames_OneChunk(benchmark::State &state)
{
    copyInChunks(state, smallFrames(), smallFrames().size());
}

// Many frames of 100 bytes in 4 KiB chunks, so that frames straddle the chunk borders: the cost
// per byte must not grow with the number of frames.
const QByteArray &streamOf100ByteFrames(int count)
{
    static std::map<int, QByteArray> streams;
    auto [it, added] = streams.try_emplace(count);
    if (added)
        it->second = framesOf(100, count);
    return it->second;
}

void BM_Reassemble_100ByteFrames_4KiBChunks(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    feedInChunks(state, streamOf100ByteFrames(count), 4096, static_cast<std::size_t>(count));
}
void BM_Memcpy_100ByteFrames_4KiBChunks(benchmark::State &state)
{
    copyInChunks(state, streamOf100ByteFrames(static_cast<int>(state.range(0))), 4096);
}

// The same frames one byte at a time.
void BM_Reassemble_100ByteFrames_1ByteChunks(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    feedInChunks(state, streamOf100ByteFrames(count), 1, static_cast<std::size_t>(count));
}
void BM_Memcpy_100ByteFrames_1ByteChunks(benchmark::State &state)
{
    copyInChunks(state, streamOf100ByteFrames(static_cast<int>(state.range(0))), 1);
}

} // namespace

BENCHMARK(BM_Reassemble_100ByteFrames_4KiBChunks)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Memcpy_100ByteFrames_4KiBChunks)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Reassemble_100ByteFrames_1ByteChunks)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Memcpy_100ByteFrames_1ByteChunks)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Reassemble_64KiBFrames_256KiBChunks);
BENCHMARK(BM_Memcpy_64KiBFrames_256KiBChunks);
BENCHMARK(BM_Reassemble_1MiBFrame_1ByteChunks);
BENCHMARK(BM_Memcpy_1MiBFrame_1ByteChunks);
BENCHMARK(BM_Reassemble_10000SmallFrames_OneChunk);
BENCHMARK(BM_Memcpy_10000SmallFrames_OneChunk);

BENCHMARK_MAIN();
