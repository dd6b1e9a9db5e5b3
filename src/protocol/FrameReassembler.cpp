#include "protocol/FrameReassembler.h"

#include "core/Events.h"
#include "protocol/ProtocolLog.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quaylo {

namespace {
// A payload being collected starts with this much room (or its whole size when smaller); a
// declared length alone never makes the buffer larger than the bytes that came.
constexpr qsizetype kInitialPayloadRoom = 64 * 1024;
} // namespace

bool FrameReassembler::parseHeader(const char *header, Result &result)
{
    if (!framing::startsWithMarker(header)) {
        reset();
        result = Result::Ok;
        return false;
    }
    std::int64_t length;
    std::memcpy(&length, header + framing::MarkerSize, sizeof length);
    length = qFromLittleEndian(length);
    if (length < 0 || length > m_maxPayloadLength) {
        reset();
        result = Result::BrokenLink;
        return false;
    }
    m_expected = length;
    m_headerParsed = true;
    return true;
}

bool FrameReassembler::hand(const QByteArray &payload, const Deliver &deliver)
{
    const std::uint64_t generation = m_generation;
    deliver(payload);
    return generation == m_generation;
}

FrameReassembler::Result FrameReassembler::feed(QByteArrayView chunk, const Deliver &deliver)
{
    qsizetype position = 0;
    Result result = Result::Ok;
    try {
        while (position < chunk.size() || (m_headerParsed && m_expected == 0)) {
            const qsizetype available = chunk.size() - position;
            if (!m_headerParsed) {
                if (m_headerFill == 0 && available >= framing::HeaderSize) {
                    if (!parseHeader(chunk.data() + position, result))
                        return result;
                    position += framing::HeaderSize;
                } else {
                    const qsizetype take = std::min(framing::HeaderSize - m_headerFill, available);
                    std::memcpy(m_header.data() + m_headerFill, chunk.data() + position, static_cast<std::size_t>(take));
                    m_headerFill += take;
                    position += take;
                    if (m_headerFill < framing::HeaderSize)
                        break;
                    m_headerFill = 0;
                    if (!parseHeader(m_header.data(), result))
                        return result;
                }
            }
            const auto payloadSize = static_cast<qsizetype>(m_expected);
            if (payloadSize == 0) { // carries no message
                m_headerParsed = false;
                continue;
            }
            const qsizetype rest = chunk.size() - position;
            if (m_payload.isEmpty() && rest >= payloadSize) {
                // Whole in this chunk: copied straight out.
                m_headerParsed = false;
                m_expected = 0;
                const QByteArray payload = chunk.sliced(position, payloadSize).toByteArray();
                position += payloadSize;
                if (!hand(payload, deliver))
                    return Result::Ok;
                continue;
            }
            // Straddling chunks: only what the payload still lacks is collected.
            if (m_payload.isEmpty())
                m_payload.reserve(std::min(payloadSize, kInitialPayloadRoom));
            const qsizetype take = std::min(payloadSize - m_payload.size(), rest);
            m_payload.append(chunk.sliced(position, take));
            position += take;
            if (m_payload.size() < payloadSize)
                break;
            const QByteArray payload = std::exchange(m_payload, QByteArray());
            m_headerParsed = false;
            m_expected = 0;
            if (!hand(payload, deliver))
                return Result::Ok;
        }
    } catch (...) {
        // A handler failed mid-stream: the frames of this chunk after it are dropped.
        qCWarning(lcProtocol).noquote() << "received frames dropped:" << currentExceptionText();
        reset();
    }
    return result;
}

void FrameReassembler::reset()
{
    m_headerFill = 0;
    m_payload = QByteArray();
    m_expected = 0;
    m_headerParsed = false;
    ++m_generation;
}

} // namespace quaylo
