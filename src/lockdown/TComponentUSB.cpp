#include "lockdown/TComponentUSB.h"

#include "core/Events.h"
#include "lockdown/LockdownLog.h"
#include "profile/TMervaneDocument.h"

namespace quaylo {

TComponentUSB::TComponentUSB(QObject *owner) : TvnComponent(owner) {}

void TComponentUSB::setDrives(platform::Drives *drives)
{
    m_drives = drives;
    if (!m_drives)
        return;
    m_drives->startWatch([this](platform::Drives::Change change, const std::string &volume, bool removable) {
        swallowExceptions(lcLockdown(), [&] { DeviceChange(change, QString::fromStdString(volume), removable); });
    });
}

void TComponentUSB::setBlockEnabled(bool enabled)
{
    if (enabled == m_blockEnabled)
        return;
    m_blockEnabled = enabled;
    Evaluate();
}

void TComponentUSB::DeviceChange(platform::Drives::Change change, const QString &volume, bool)
{
    if (change == platform::Drives::Change::Arrived) {
        qCInfo(lcLockdown).noquote() << "a medium arrived:" << volume;
        m_attached.insert(volume);
        raiseEvent(OnUSBArrival, *this, volume);
        m_arrival = true;
        Evaluate();
        m_arrival = false;
    } else {
        qCInfo(lcLockdown).noquote() << "a medium was removed:" << volume;
        m_attached.erase(volume);
        raiseEvent(OnUSBRemove, *this, volume);
        Evaluate();
    }
}

void TComponentUSB::Loaded()
{
    TvnComponent::Loaded();
    if (m_drives) {
        for (const std::string &volume : m_drives->removableVolumes()) {
            m_attached.insert(QString::fromStdString(volume));
            raiseEvent(OnUSBArrival, *this, QString::fromStdString(volume));
        }
    }
    Evaluate();
}

void TComponentUSB::ApplyProfile()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        m_blockEnabled = profile->Security.BlockRemovableStorage;
    Evaluate();
}

bool TComponentUSB::mediumPresent() const
{
    if (!m_attached.empty())
        return true;
    return m_drives && !m_drives->removableVolumes().empty();
}

void TComponentUSB::Evaluate()
{
    if (!m_blocking && m_blockEnabled && (m_arrival || mediumPresent()) && OnBlockBegin) {
        m_blocking = true;
        qCInfo(lcLockdown) << "removable media are blocked";
        raiseEvent(OnBlockBegin, *this);
    } else if (m_blocking && (!m_blockEnabled || !mediumPresent()) && OnBlockEnd) {
        m_blocking = false;
        qCInfo(lcLockdown) << "the block of removable media ended";
        raiseEvent(OnBlockEnd, *this);
    }
}

} // namespace quaylo
