#pragma once

#include <QLoggingCategory>

namespace quaylo {

Q_DECLARE_LOGGING_CATEGORY(lcProfile)

} // namespace quaylo
