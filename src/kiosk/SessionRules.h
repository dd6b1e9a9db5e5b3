#pragma once

#include "core/Enumerations.h"
#include "profile/ProfileSections.h"

namespace quaylo {

// The session windows' decisions, apart from their widgets.

// What the session bar lets the customer use.
struct SessionBarControls
{
    bool LogOut = false;
    bool SendMessage = false;
    bool Order = false;
    bool PrintJobs = false;
    bool Language = false;
    bool AddCredit = false;
    bool SessionInfo = false;
    bool EditUserAccount = false;
    bool CostVisible = false;
    friend bool operator==(const SessionBarControls &, const SessionBarControls &) = default;
};

// From the profile's terminal page, the session kind, and whether the terminal is connected and
// registered (most controls need both).
SessionBarControls sessionBarControls(const TTerminalPageSkin &skin, TSessionType session, bool online);

// The credit warning's choice at each cost update. The latch records a warning already shown in
// this countdown: it clears when the time rises above the warning's threshold (a top-up re-arms
// the warning) and when a session starts or ends.
class CreditWarningLatch
{
public:
    enum class Action { None, Show, Close };

    struct Update
    {
        int restSeconds = 0;  // whole seconds left; below zero counts as zero
        bool warningEnabled = false;
        int warningSeconds = 0;
        bool online = false;   // connected and registered
        TSessionType session = stNone;
        bool shown = false;    // the warning is on the screen now
    };

    Action onCost(const Update &update);
    // The warning was shown: it stays latched until re-armed.
    void latch() { m_latched = true; }
    void rearm() { m_latched = false; }
    bool latched() const { return m_latched; }

private:
    bool m_latched = false;
};

} // namespace quaylo
