#include "core/CoreLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcCore, "quaylo.core", QtInfoMsg)

void useLogFormat()
{
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} %{type}: %{message}"));
}

} // namespace quaylo
