#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quaylo {

// Text on the wire and in stored documents is Windows-1252. The five bytes that code page leaves
// undefined map to the C1 control of the same number, so every byte survives a round trip.
QString fromWindows1252(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray toWindows1252(QStringView text);
// Whether the code page holds every character of the text.
bool fitsWindows1252(QStringView text);

} // namespace quaylo
