#pragma once

#include "protocol/FrameFormat.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>

namespace quaylo {

// Cuts a received byte stream into frame payloads. Each byte is copied once: a frame that lies
// whole in a chunk is copied out as its payload, and a frame that straddles chunks collects just
// the bytes it still lacks and is handed out as collected. Work is linear in the bytes and the
// chunks received.
class FrameReassembler
{
public:
    enum class Result {
        Ok,
        // The peer declared a payload length below 0 or above the bound: the buffer was dropped
        // and the link should be closed.
        BrokenLink,
    };

    // Receives one payload; valid only during the call (copy it to keep it).
    using Deliver = std::function<void(const QByteArray &payload)>;

    // Appends a chunk and delivers every frame it completes, in stream order. A wrong marker
    // drops everything buffered (no search for a later marker). A zero-length frame carries no
    // message and is skipped. A deliver that throws drops the rest of the buffer; the exception
    // goes no further. A reset() during a delivery ends the walk.
    Result feed(QByteArrayView chunk, const Deliver &deliver);

    // Back to idle: buffer dropped, no header parsed.
    void reset();
    // A link whose messages are known to be small sets a lower bound than the general one.
    void setMaxPayloadLength(std::int64_t length) { m_maxPayloadLength = length; }

    qsizetype bufferedBytes() const { return m_headerFill + m_payload.size(); }
    // Payload length of the frame being collected; 0 while no header has been parsed.
    std::int64_t expectedLength() const { return m_headerParsed ? m_expected : 0; }

private:
    // Reads the header at `header`; false when the stream cannot go on (result says why).
    bool parseHeader(const char *header, Result &result);
    // Hands a payload out; false when a reset during the delivery ended the walk.
    bool hand(const QByteArray &payload, const Deliver &deliver);

    std::array<char, framing::HeaderSize> m_header{}; // a header split over chunks
    qsizetype m_headerFill = 0;
    QByteArray m_payload; // a payload split over chunks, so far
    std::int64_t m_expected = 0;
    std::int64_t m_maxPayloadLength = framing::MaxPayloadLength;
    bool m_headerParsed = false;
    std::uint64_t m_generation = 0;
};

} // namespace quaylo
