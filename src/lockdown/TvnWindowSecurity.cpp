#include "lockdown/TvnWindowSecurity.h"

#include "lockdown/WindowRules.h"
#include "profile/TMervaneDocument.h"

namespace quaylo {

TvnWindowSecurity::TvnWindowSecurity(platform::WindowSystem &system, QObject *owner)
    : TvnComponent(owner), m_system(system), m_ender(system), m_leftovers(system), m_windows(system, m_ender, this)
{
    m_windows.OnNewWindow = [this](TvnWindows &, const TvnWindowItem &window) { check(window, true); };
    m_windows.OnWindowChange = [this](TvnWindows &, const TvnWindowItem &window) { check(window, false); };
}

void TvnWindowSecurity::check(const TvnWindowItem &window, bool isNew)
{
    if (m_remoteClient) {
        const bool noSession = m_remoteClient->SessionType() == stNone;
        if (!isNew && !noSession && m_mediumBlocked)
            return; // already ended when it was new
        if (noSession || m_mediumBlocked) {
            m_ender.KillProcess(window);
            return;
        }
    }
    if (!Items.Enabled)
        return;
    const TWindowSecurityItem *closing = nullptr;
    bool matched = false;
    for (const TWindowSecurityItem &rule : Items.Items) {
        if (!Matches(rule, window))
            continue;
        matched = true;
        if (!MustClose(rule, window, m_screenSaverRunning))
            return; // an allowing rule wins
        closing = &rule; // the last closing rule that matches
    }
    if (closing) {
        block(window);
        CloseWindow(*closing, window, m_system, m_ender);
        return;
    }
    if (!matched && !Items.AllowDefault) {
        block(window);
        m_system.closeWindow(window.Handle);
    }
}

void TvnWindowSecurity::block(const TvnWindowItem &window)
{
    if (m_recheckAll)
        return;
    if (OnBlock)
        OnBlock(m_windows, window);
    if (ShowBlockMsg && OnShowBlockMsg)
        OnShowBlockMsg(m_windows, window);
}

void TvnWindowSecurity::ApplyProfile()
{
    const TMervane *profile = profileOf(m_remoteClient);
    if (!profile)
        return;
    Items = profile->Security.WindowSecurityItems;
    if (Active()) {
        // Every window is forgotten and checked anew on the next tick.
        setActive(false);
        setActive(true);
    }
}

void TvnWindowSecurity::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    switch (message.Msg) {
    case bus::ScreenSaverStarted: {
        m_screenSaverRunning = true;
        m_recheckAll = true;
        std::vector<TvnWindowItem> windows;
        for (const auto &item : m_windows.Items())
            windows.push_back(*item); // a check may end programs: work on copies
        for (const TvnWindowItem &window : windows)
            check(window, false);
        m_recheckAll = false;
        break;
    }
    case bus::ScreenSaverStopped:
        m_screenSaverRunning = false;
        break;
    case bus::RemovableMediumBlocked:
        m_mediumBlocked = true;
        break;
    case bus::RemovableMediumReleased:
        m_mediumBlocked = false;
        break;
    case bus::SessionEnded:
        m_leftovers.EndAll();
        break;
    default:
        break;
    }
    m_windows.Poke(); // the state may decide differently about the windows now
}

} // namespace quaylo
