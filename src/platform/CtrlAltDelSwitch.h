#pragma once

#include <memory>
#include <string>

namespace quaylo::platform {

// Whether Ctrl+Alt+Del reaches the system (Linux: the text consoles' ctrl-alt-del.target; under
// X the combination reaches X clients only, where the keyboard lock takes it).
class CtrlAltDelSwitch
{
public:
    virtual ~CtrlAltDelSwitch() = default;
    // False when the system refused or the switch is missing. Linux asks only when the state
    // changes; the Windows library is called every time.
    virtual bool setEnabled(bool enabled) = 0;
};

// None, with the reason in `error`, where the system has no switch (Windows: the optional library
// is not in the program's folder).
std::unique_ptr<CtrlAltDelSwitch> openCtrlAltDelSwitch(std::string &error);

} // namespace quaylo::platform
