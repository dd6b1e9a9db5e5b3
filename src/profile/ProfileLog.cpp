#include "profile/ProfileLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcProfile, "quaylo.profile", QtInfoMsg)

} // namespace quaylo
