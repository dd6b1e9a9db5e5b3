#include "kiosk/KioskLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcKiosk, "quaylo.kiosk", QtInfoMsg)

} // namespace quaylo
