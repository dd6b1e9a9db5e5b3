#include "printing/PrintingLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcPrinting, "quaylo.printing", QtInfoMsg)

} // namespace quaylo
