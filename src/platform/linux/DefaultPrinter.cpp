/*
 * Asks CUPS for the default printer's name; empty when it gives none.
 */
#include "platform/DefaultPrinter.h"

#include <cups/cups.h>

namespace quaylo::platform {

std::string defaultPrinterEntry()
{
    const char *name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return name ? std::string(name) : std::string();
}

} // namespace quaylo::platform
