#pragma once

#include "core/Currency.h"

#include <QChar>
#include <QString>

namespace quaylo {

// Number-format mask for an amount: the number part is "0" for no decimals, else "0.0…0";
// placement 0 = symbol, blank, number; 1 = number, blank, symbol; 2 = symbol, number;
// 3 = number, symbol; anything else the number alone. A symbol holding characters that a mask
// would read as placeholders (such as "Fr." or "0") is quoted, so it is shown as it stands.
QString BuildCurrencyMask(const QString &symbol, int digits, int placement);

// Formats an amount with a mask of the kind above: '0' and '#' are digit places, the first '.'
// marks the decimals and is shown as decimalSeparator, ',' in the number groups thousands,
// quoted text ("…" or '…') and every other character stand as they are. Decimals beyond the
// mask are rounded half away from zero.
QString formatAmount(Currency amount, const QString &mask, QChar decimalSeparator);
// The same with the system's regional separators.
QString formatAmount(Currency amount, const QString &mask);

} // namespace quaylo
