/*
 * Cuts the input into equal reads and empties the receive queue after each one, so frames arrive
 * whole, split or joined.
 */
#include "CCTalkFuzzTarget.h"

#include "payment/CCTalkReceiveQueue.h"
#include "payment/TCCTalkAcceptor.h"

#include <cstdlib>

namespace quaylo::fuzz {

std::size_t fuzzCCTalkLine(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 0 gives reads of 1 byte, 31 gives 32 and 32 gives 1 again; the size is never
    // zero, so the loop advances.
    const std::size_t chunk = data[0] % 32 + 1;
    CCTalkReceiveQueue queue;
    std::size_t frames = 0;
    for (std::size_t at = 1; at < size; at += chunk) {
        const std::size_t take = std::min(chunk, size - at);
        queue.append(QByteArray(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(take)));
        while (const auto frame = queue.takeFrame()) {
            // Five bytes surround the data, so Length 3 means 8 bytes.
            if (frame->Data.size() != frame->Length || frame->bytes().size() != frame->Length + 5)
                std::abort();
            (void)frame->checksumValid();
            (void)TCCTalkAcceptor::PollIntervalFromPriority(frame->Data, 200);
            ++frames;
        }
        // Only an unfinished frame may wait.
        if (queue.pending() >= cctalk::MaxFrameSize)
            std::abort();
    }
    return frames;
}

} // namespace quaylo::fuzz
