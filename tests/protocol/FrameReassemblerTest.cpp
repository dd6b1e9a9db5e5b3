#include "protocol/FrameFormat.h"
#include "protocol/FrameReassembler.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <stdexcept>

using namespace quaylo;

namespace {

struct Collector
{
    std::vector<QByteArray> frames;
    FrameReassembler::Deliver deliver()
    {
        return [this](const QByteArray &payload) { frames.push_back(payload); };
    }
};

QByteArray headerWithLength(std::int64_t length)
{
    QByteArray header = framing::buildFrame({});
    const auto le = qToLittleEndian(length);
    std::memcpy(header.data() + framing::MarkerSize, &le, sizeof le);
    return header;
}

} // namespace

TEST(FrameReassembler, DeliversAFrameSplitAtAnyPoint)
{
    const QByteArray stream = framing::buildFrame("first") + framing::buildFrame("second message");
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        FrameReassembler reassembler;
        Collector collector;
        reassembler.feed(QByteArrayView(stream).first(cut), collector.deliver());
        reassembler.feed(QByteArrayView(stream).sliced(cut), collector.deliver());
        ASSERT_EQ(collector.frames, (std::vector<QByteArray>{"first", "second message"})) << "cut at " << cut;
        EXPECT_EQ(reassembler.bufferedBytes(), 0);
    }
}

TEST(FrameReassembler, OneByteAtATimeDeliversOnlyAfterTheLastByte)
{
    const QByteArray frame = framing::buildFrame(QByteArray(1000, 'x'));
    FrameReassembler reassembler;
    Collector collector;
    for (qsizetype i = 0; i < frame.size(); ++i) {
        EXPECT_TRUE(collector.frames.empty());
        reassembler.feed(QByteArrayView(frame).sliced(i, 1), collector.deliver());
        if (i == framing::HeaderSize - 2) {
            EXPECT_EQ(reassembler.expectedLength(), 0) << "header parsed before its 47th byte";
        }
        if (i == framing::HeaderSize - 1) {
            EXPECT_EQ(reassembler.expectedLength(), 1000);
        }
    }
    ASSERT_EQ(collector.frames.size(), 1U);
    EXPECT_EQ(collector.frames[0], QByteArray(1000, 'x'));
}

TEST(FrameReassembler, ManyFramesInOneChunkArriveInOrder)
{
    QByteArray chunk;
    for (int i = 0; i < 5000; ++i)
        chunk += framing::buildFrame(QByteArray::number(i));
    chunk += framing::buildFrame("tail").left(20); // an unfinished frame stays buffered
    FrameReassembler reassembler;
    Collector collector;
    reassembler.feed(chunk, collector.deliver());
    ASSERT_EQ(collector.frames.size(), 5000U);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(collector.frames[static_cast<std::size_t>(i)], QByteArray::number(i));
    EXPECT_EQ(reassembler.bufferedBytes(), 20);
}

TEST(FrameReassembler, AWrongMarkerDropsEverythingBufferedUntilTheNextChunk)
{
    const QByteArray good = framing::buildFrame("good");
    QByteArray lowerCase = good;
    lowerCase.replace("{0231F7AF-951B-4342-BB3E-3EB7B220C855}", "{0231f7af-951b-4342-bb3e-3eb7b220c855}");
    QByteArray wrongLength = good;
    wrongLength[0] = 37;
    for (const QByteArray &bad : {lowerCase, wrongLength, QByteArray(60, 'z')}) {
        FrameReassembler reassembler;
        Collector collector;
        reassembler.feed(bad + good, collector.deliver()); // the good frame behind it is lost too
        EXPECT_TRUE(collector.frames.empty());
        EXPECT_EQ(reassembler.bufferedBytes(), 0);
        reassembler.feed(good, collector.deliver());
        EXPECT_EQ(collector.frames, (std::vector<QByteArray>{"good"}));
    }
}

TEST(FrameReassembler, AThrowingHandlerLosesTheBufferedRestOnly)
{
    FrameReassembler reassembler;
    std::vector<QByteArray> frames;
    const auto deliver = [&](const QByteArray &payload) {
        frames.push_back(payload);
        if (payload == "throw")
            throw std::runtime_error("handler failed");
    };
    EXPECT_EQ(reassembler.feed(framing::buildFrame("throw") + framing::buildFrame("lost"), deliver),
              FrameReassembler::Result::Ok);
    EXPECT_EQ(reassembler.bufferedBytes(), 0);
    reassembler.feed(framing::buildFrame("next"), deliver);
    EXPECT_EQ(frames, (std::vector<QByteArray>{"throw", "next"}));
}

TEST(FrameReassembler, DeclaredLengthsOutsideTheBoundBreakTheLink)
{
    struct Case
    {
        std::int64_t length;
        FrameReassembler::Result result;
    };
    const Case cases[] = {
        {-1, FrameReassembler::Result::BrokenLink},
        {std::numeric_limits<std::int64_t>::min(), FrameReassembler::Result::BrokenLink},
        {framing::MaxPayloadLength + 1, FrameReassembler::Result::BrokenLink},
        {std::numeric_limits<std::int64_t>::max(), FrameReassembler::Result::BrokenLink},
        {framing::MaxPayloadLength, FrameReassembler::Result::Ok},
    };
    for (const Case &c : cases) {
        FrameReassembler reassembler;
        Collector collector;
        EXPECT_EQ(reassembler.feed(headerWithLength(c.length) + "abc", collector.deliver()), c.result) << c.length;
        if (c.result == FrameReassembler::Result::BrokenLink) {
            EXPECT_EQ(reassembler.bufferedBytes(), 0);
        } else {
            EXPECT_EQ(reassembler.expectedLength(), c.length);
        }
    }
}

TEST(FrameReassembler, AZeroLengthFrameIsSkippedAndTheNextFrameParsed)
{
    FrameReassembler reassembler;
    Collector collector;
    reassembler.feed(framing::buildFrame({}) + framing::buildFrame("after"), collector.deliver());
    EXPECT_EQ(collector.frames, (std::vector<QByteArray>{"after"}));
}

TEST(FrameReassembler, AResetDuringADeliveryEndsTheWalk)
{
    FrameReassembler reassembler;
    std::vector<QByteArray> frames;
    reassembler.feed(framing::buildFrame("one") + framing::buildFrame("two"), [&](const QByteArray &payload) {
        frames.push_back(payload);
        reassembler.reset();
    });
    EXPECT_EQ(frames, (std::vector<QByteArray>{"one"}));
    EXPECT_EQ(reassembler.bufferedBytes(), 0);
}
