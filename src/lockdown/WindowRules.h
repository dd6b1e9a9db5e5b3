#pragma once

#include "lockdown/TvnWindowItem.h"
#include "profile/ProfileSections.h"

namespace quaylo {

class ProcessEnder;

namespace platform {
class WindowSystem;
}

// The operations of the profile's window rules.

// The rule's file, caption and class patterns match the window; a rule that closes in the
// background needs nothing more, the others need their child-window items to hold too.
bool Matches(const TWindowSecurityItem &rule, const TvnWindowItem &window);
// An empty list holds; otherwise every item (wciAll) or one (wciOne) must find a child window
// whose caption and class match.
bool Matches(const TChildWindowSecurityItems &children, const TvnWindowItem &window);
// Whether a matching rule closes the window (a rule that shows it securely never does).
bool MustClose(const TWindowSecurityItem &rule, const TvnWindowItem &window, bool screenSaverRunning);
// Closes the window as the rule says: its program ended, a close request, or the rule's command.
void CloseWindow(const TWindowSecurityItem &rule, const TvnWindowItem &window, platform::WindowSystem &system,
                 ProcessEnder &ender);

} // namespace quaylo
