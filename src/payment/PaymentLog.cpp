/*
 * Holds the single definition behind the payment log category.
 */
#include "payment/PaymentLog.h"

namespace quaylo {

// Debug messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcPayment, "quaylo.payment", QtInfoMsg)

} // namespace quaylo
