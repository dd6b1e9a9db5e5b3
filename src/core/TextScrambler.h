#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace quaylo {

enum class ScrambleDirection { Encode, Decode };

// Keyed scrambler for stored and transmitted profile texts. Only bytes 32..122 change and the
// length stays, so a scrambled text fills the same bytes as the plain one.
QByteArray scrambleText(QByteArrayView text, std::uint32_t seed, ScrambleDirection direction);

} // namespace quaylo
