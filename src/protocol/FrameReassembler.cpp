#include "protocol/FrameReassembler.h"

#include "core/Events.h"
#include "protocol/FrameFormat.h"
#include "protocol/ProtocolLog.h"

#include <QtEndian>

#include <cstring>

namespace quaylo {

FrameReassembler::Result FrameReassembler::feed(QByteArrayView chunk, const Deliver &deliver)
{
    // Frames that lie whole in the chunk are read from it directly; only an unfinished tail is
    // kept in the buffer.
    const bool fromBuffer = !m_buffer.isEmpty();
    if (fromBuffer)
        m_buffer.append(chunk);
    const QByteArrayView source = fromBuffer ? QByteArrayView(m_buffer) : chunk;
    const std::uint64_t generation = m_generation;
    qsizetype position = 0;
    try {
        for (;;) {
            const qsizetype available = source.size() - position;
            if (!m_headerParsed) {
                if (available < framing::HeaderSize)
                    break;
                const char *header = source.data() + position;
                if (!framing::startsWithMarker(header)) {
                    reset();
                    return Result::Ok;
                }
                std::int64_t length;
                std::memcpy(&length, header + framing::MarkerSize, sizeof length);
                length = qFromLittleEndian(length);
                if (length < 0 || length > framing::MaxPayloadLength) {
                    reset();
                    return Result::BrokenLink;
                }
                m_expected = length;
                m_headerParsed = true;
            }
            if (available - framing::HeaderSize < m_expected)
                break;
            const qsizetype payloadStart = position + framing::HeaderSize;
            const auto payloadSize = static_cast<qsizetype>(m_expected);
            position = payloadStart + payloadSize;
            m_headerParsed = false;
            m_expected = 0;
            if (payloadSize == 0)
                continue;
            deliver(source.sliced(payloadStart, payloadSize).toByteArray());
            if (generation != m_generation)
                return Result::Ok;
        }
    } catch (...) {
        // A handler failed mid-stream: the frames of this chunk after it are dropped.
        qCWarning(lcProtocol).noquote() << "received frames dropped:" << currentExceptionText();
        reset();
        return Result::Ok;
    }
    if (fromBuffer) {
        if (position == m_buffer.size())
            m_buffer.clear();
        else if (position > 0)
            m_buffer.remove(0, position);
    } else if (position < chunk.size()) {
        m_buffer = chunk.sliced(position).toByteArray();
    }
    return Result::Ok;
}

void FrameReassembler::reset()
{
    m_buffer.clear();
    m_expected = 0;
    m_headerParsed = false;
    ++m_generation;
}

} // namespace quaylo
