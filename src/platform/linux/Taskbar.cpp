#include "platform/Taskbar.h"

namespace quaylo::platform {

void showTaskbar(bool)
{
    // The kiosk's X session starts no panel or window manager with one.
}

} // namespace quaylo::platform
