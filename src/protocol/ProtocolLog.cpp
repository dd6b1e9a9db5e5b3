#include "protocol/ProtocolLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcProtocol, "quaylo.protocol", QtInfoMsg)

} // namespace quaylo
