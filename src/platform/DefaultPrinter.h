#pragma once

#include <string>

namespace quaylo::platform {

// The system's default printer as the system describes it (Windows: the "device" entry of the
// "windows" profile section, "Name,winspool,Port"; Linux: the default CUPS destination's name);
// empty when there is none.
std::string defaultPrinterEntry();

} // namespace quaylo::platform
