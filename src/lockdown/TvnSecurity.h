#pragma once

#include "core/TvnComponent.h"
#include "lockdown/TComponentUSB.h"
#include "lockdown/TvnWinLock.h"
#include "lockdown/TvnWindowSecurity.h"
#include "platform/Drives.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

#include <string>
#include <vector>

namespace quaylo {

// Locks the eject mechanism of the CD drives and passes a profile on to the locks linked to it.
// While the logon screen is shown the CD drives stay locked whatever the profile says, so a
// profile arriving then neither unlocks nor locks them again.
class TvnSecurity : public TvnComponent
{
public:
    explicit TvnSecurity(QObject *owner = nullptr);
    ~TvnSecurity() override;

    bool CdLock() const { return m_cdLock; }
    void setCdLock(bool lock);

    TComponentUSB *ComponentUSB() const { return m_componentUSB; }
    void setComponentUSB(TComponentUSB *component) { m_componentUSB = component; }
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    TvnWindowSecurity *WindowSecurity() const { return m_windowSecurity; }
    void setWindowSecurity(TvnWindowSecurity *component) { m_windowSecurity = component; }
    TvnWinLock *WinLock() const { return m_winLock; }
    void setWinLock(TvnWinLock *component) { m_winLock = component; }

    // The drives whose CD drives are locked (not owned); the list is taken now, once.
    void setDrives(platform::Drives *drives);
    // Shown: the CD drives locked; hidden: the profile's choice again.
    void setLogonScreenShown(bool shown);

    void ApplyProfile() override;

private:
    void lockAll(bool lock);

    QPointer<TComponentUSB> m_componentUSB;
    QPointer<TRemoteClient> m_remoteClient;
    QPointer<TvnWindowSecurity> m_windowSecurity;
    QPointer<TvnWinLock> m_winLock;
    platform::Drives *m_drives = nullptr;
    std::vector<std::string> m_cdDrives;
    bool m_cdLock = false;
    bool m_profileCdLock = false;
    bool m_logonScreenShown = false;
};

} // namespace quaylo
