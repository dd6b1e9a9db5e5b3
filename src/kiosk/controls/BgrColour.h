#pragma once

#include <QColor>

namespace quaylo {

// A colour as Windows stores it (COLORREF): 0x00BBGGRR.
inline QColor colourFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace quaylo
