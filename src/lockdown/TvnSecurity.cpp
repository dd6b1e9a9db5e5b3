#include "lockdown/TvnSecurity.h"

#include "lockdown/LockdownLog.h"
#include "profile/TMervaneDocument.h"

namespace quaylo {

TvnSecurity::TvnSecurity(QObject *owner) : TvnComponent(owner) {}

TvnSecurity::~TvnSecurity()
{
    setCdLock(false);
}

void TvnSecurity::setDrives(platform::Drives *drives)
{
    m_drives = drives;
    m_cdDrives = drives ? drives->cdDrives() : std::vector<std::string>();
    if (m_cdLock && !isLoading())
        lockAll(true);
}

void TvnSecurity::setCdLock(bool lock)
{
    if (lock == m_cdLock)
        return;
    m_cdLock = lock;
    if (!isLoading())
        lockAll(lock);
}

void TvnSecurity::lockAll(bool lock)
{
    if (!m_drives)
        return;
    for (const std::string &drive : m_cdDrives) {
        std::string error;
        if (!m_drives->lockMediaRemoval(drive, lock, error))
            qCWarning(lcLockdown).noquote() << "cannot" << (lock ? "lock" : "unlock") << "the CD drive"
                                            << QString::fromStdString(drive) << ":" << QString::fromStdString(error);
    }
}

void TvnSecurity::setLogonScreenShown(bool shown)
{
    m_logonScreenShown = shown;
    setCdLock(m_logonScreenShown || m_profileCdLock);
}

void TvnSecurity::ApplyProfile()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        m_profileCdLock = profile->Security.CdLock;
    setCdLock(m_logonScreenShown || m_profileCdLock);
    if (m_componentUSB)
        m_componentUSB->ApplyProfile();
    if (m_windowSecurity)
        m_windowSecurity->ApplyProfile();
    if (m_winLock)
        m_winLock->ApplyProfile();
}

} // namespace quaylo
