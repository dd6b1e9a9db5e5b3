#pragma once

namespace quaylo::platform {

// Hides (and disables) or shows again the system's taskbar and its Start button, so that the
// kiosk's full-screen windows leave the customer no way around them. The Linux kiosk session
// runs no panel, so there this does nothing.
void showTaskbar(bool show);

} // namespace quaylo::platform
