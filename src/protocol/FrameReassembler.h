#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

namespace quaylo {

// Cuts a received byte stream into frame payloads. Work is linear in the bytes received: each
// chunk is appended once, frames are walked in a loop and the unread tail is moved once per chunk.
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

    qsizetype bufferedBytes() const { return m_buffer.size(); }
    // Payload length of the frame being collected; 0 while no header has been parsed.
    std::int64_t expectedLength() const { return m_headerParsed ? m_expected : 0; }

private:
    QByteArray m_buffer;
    std::int64_t m_expected = 0;
    bool m_headerParsed = false;
    std::uint64_t m_generation = 0;
};

} // namespace quaylo
