#pragma once

#include "kiosk/LogonRules.h"

#include <QPixmap>

namespace quaylo {

// The built-in pictures of the logon screen's state pages, drawn at any size so they stay sharp
// on every screen.
QPixmap statePicture(LogonPage page, int size);

} // namespace quaylo
