#pragma once

#include "core/TvnComponent.h"
#include "lockdown/LeftoverProcesses.h"
#include "lockdown/ProcessEnder.h"
#include "lockdown/TvnWindows.h"
#include "profile/ProfileSections.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

namespace quaylo {

// The window manager: every new or changed foreign window is checked against the profile's window
// rules; before the first session and while a removable medium is blocked every foreign program
// but the protected ones is ended; when a session ends, so is every program it left running.
class TvnWindowSecurity : public TvnComponent
{
public:
    TvnWindowSecurity(platform::WindowSystem &system, QObject *owner = nullptr);

    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    bool Active() const { return m_windows.Active(); }
    void setActive(bool active) { m_windows.setActive(active); }
    int Interval() const { return m_windows.Interval(); }
    void setInterval(int ms) { m_windows.setInterval(ms); }
    bool ShowBlockMsg = false;
    TvnWindows::TvnWindowEvent OnBlock;
    TvnWindows::TvnWindowEvent OnShowBlockMsg;
    TWindowSecurityItems Items;

    TvnWindows &Windows() { return m_windows; }
    ProcessEnder &Ender() { return m_ender; }
    LeftoverProcesses &Leftovers() { return m_leftovers; }

    void ApplyProfile() override;

protected:
    void HandleBusMessage(TMessage &message) override;

private:
    void check(const TvnWindowItem &window, bool isNew);
    void block(const TvnWindowItem &window);

    platform::WindowSystem &m_system;
    ProcessEnder m_ender;
    LeftoverProcesses m_leftovers;
    TvnWindows m_windows;
    QPointer<TRemoteClient> m_remoteClient;
    bool m_screenSaverRunning = false;
    bool m_mediumBlocked = false;
    bool m_recheckAll = false; // the block events stay quiet
};

} // namespace quaylo
