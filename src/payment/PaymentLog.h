#pragma once

#include <QLoggingCategory>

namespace quaylo {

// The payment devices and the money journal: faults here may cost a customer money, so each is
// logged where a technician will find it.
Q_DECLARE_LOGGING_CATEGORY(lcPayment)

} // namespace quaylo
