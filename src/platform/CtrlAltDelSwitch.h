#pragma once

#include <memory>

namespace quaylo::platform {

// Whether Ctrl+Alt+Del reaches the system (Linux: the text consoles' ctrl-alt-del.target; under
// X the combination reaches X clients only, where the keyboard lock takes it).
class CtrlAltDelSwitch
{
public:
    virtual ~CtrlAltDelSwitch() = default;
    // Asks the system only when the state changes; false when it refused or is missing.
    virtual bool setEnabled(bool enabled) = 0;
};

std::unique_ptr<CtrlAltDelSwitch> openCtrlAltDelSwitch();

} // namespace quaylo::platform
