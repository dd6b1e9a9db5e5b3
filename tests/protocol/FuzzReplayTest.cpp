#include "ProtocolFuzzTarget.h"
#include "protocol/FrameFormat.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

#include <vector>

// The fuzz harness on generated inputs: random bytes, and valid frames with random payloads,
// bit flips and random chunk sizes. Under the sanitizers any out-of-bounds read fails the test.
TEST(FuzzReplay, ProtocolReadersSurviveGeneratedInput)
{
    QRandomGenerator random(20261212);
    auto randomBytes = [&random](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        return bytes;
    };
    for (int round = 0; round < 500; ++round) {
        QByteArray input(1, static_cast<char>(random.bounded(256)));
        const bool valid = round % 2 == 1 && round % 3 != 0;
        int frames = 0;
        if (round % 2 == 0) {
            input += randomBytes(random.bounded(2000));
        } else {
            for (frames = random.bounded(1, 6); frames > 0 && input.size() < 2000; --frames)
                input += quaylo::framing::buildFrame(randomBytes(random.bounded(1, 800)));
            frames = 0;
            for (qsizetype at = 1; at < input.size(); at += quaylo::framing::HeaderSize) {
                at += static_cast<qsizetype>(qFromLittleEndian<std::int64_t>(input.constData() + at + quaylo::framing::MarkerSize));
                ++frames;
            }
            if (!valid)
                input[1 + random.bounded(static_cast<int>(input.size() - 1))] ^= static_cast<char>(1 << random.bounded(8));
        }
        const std::size_t delivered = quaylo::fuzz::fuzzProtocolInput(
            reinterpret_cast<const std::uint8_t *>(input.constData()), static_cast<std::size_t>(input.size()));
        // Untouched frames all arrive whatever the chunking; damaged input never yields more.
        if (valid) {
            EXPECT_EQ(delivered, static_cast<std::size_t>(frames)) << "round " << round;
        } else if (round % 2 == 1) {
            EXPECT_LE(delivered, static_cast<std::size_t>(frames)) << "round " << round;
        }
    }
}
