#include "lockdown/LockdownLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcLockdown, "quaylo.lockdown", QtInfoMsg)

} // namespace quaylo
