#pragma once

#include "core/TvnComponent.h"
#include "platform/Drives.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <set>

namespace quaylo {

// Watches removable media come and go and reports a block while one is attached and blocking is
// wanted; the data module turns the block into bus messages 46 and 47.
class TComponentUSB : public TvnComponent
{
public:
    using TUSBNotifyEvent = std::function<void(TComponentUSB &sender, const QString &driveName)>;
    using TNotifyEvent = std::function<void(TComponentUSB &sender)>;

    explicit TComponentUSB(QObject *owner = nullptr);

    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    bool BlockEnabled() const { return m_blockEnabled; }
    void setBlockEnabled(bool enabled);
    bool Blocking() const { return m_blocking; }

    // The drives watched (not owned); their changes arrive through DeviceChange.
    void setDrives(platform::Drives *drives);
    void DeviceChange(platform::Drives::Change change, const QString &volume, bool removable);

    TUSBNotifyEvent OnUSBArrival;
    TUSBNotifyEvent OnUSBRemove;
    TNotifyEvent OnBlockBegin;
    TNotifyEvent OnBlockEnd;

    // Reports the media already present, then evaluates: a stick inserted before the start blocks.
    void Loaded() override;
    void ApplyProfile() override;

private:
    void Evaluate();
    bool mediumPresent() const;

    QPointer<TRemoteClient> m_remoteClient;
    platform::Drives *m_drives = nullptr;
    // Volumes that arrived and were not removed, whatever the system calls them: a USB hard disk
    // is not "removable" but must not end a block while it is attached.
    std::set<QString> m_attached;
    bool m_blockEnabled = false;
    bool m_blocking = false;
    bool m_arrival = false;
};

} // namespace quaylo
