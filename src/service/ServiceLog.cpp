/*
 * Defines the service's log category, which drops debug messages by default.
 */
#include "service/ServiceLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcService, "quaylo.service", QtInfoMsg)

} // namespace quaylo
