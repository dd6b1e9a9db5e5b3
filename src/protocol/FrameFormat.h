#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace quaylo::framing {

// Every frame: one length byte (38), the 38-character marker, the payload length as a signed
// little-endian 64-bit integer, then the payload.
inline constexpr char Marker[] = "{0231F7AF-951B-4342-BB3E-3EB7B220C855}";
inline constexpr qsizetype MarkerTextLength = 38;
inline constexpr qsizetype MarkerSize = MarkerTextLength + 1;
inline constexpr qsizetype HeaderSize = MarkerSize + 8;

// Far above the largest real payload (the profile document). A peer that declares more, or a
// negative length, is treated as a broken link.
inline constexpr std::int64_t MaxPayloadLength = 16 * 1024 * 1024;

QByteArray buildFrame(QByteArrayView payload);
// True when the first MarkerSize bytes are the marker (case included).
bool startsWithMarker(const char *bytes);

} // namespace quaylo::framing
