#include "protocol/FrameFormat.h"

#include <QtEndian>

#include <cstring>

namespace quaylo::framing {

QByteArray buildFrame(QByteArrayView payload)
{
    QByteArray frame;
    frame.reserve(HeaderSize + payload.size());
    frame.append(static_cast<char>(MarkerTextLength));
    frame.append(Marker, MarkerTextLength);
    const auto length = qToLittleEndian(static_cast<std::int64_t>(payload.size()));
    frame.append(reinterpret_cast<const char *>(&length), sizeof length);
    frame.append(payload);
    return frame;
}

bool startsWithMarker(const char *bytes)
{
    return bytes[0] == static_cast<char>(MarkerTextLength)
        && std::memcmp(bytes + 1, Marker, MarkerTextLength) == 0;
}

} // namespace quaylo::framing
