#pragma once

#include "core/TvnComponent.h"
#include "lockdown/KeyChords.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

#include <vector>

namespace quaylo {

class TvnApplicationEvents;

// The keyboard lock: which system key combinations and hot keys the process's keyboard hook
// swallows, and whether the service is asked to switch Ctrl+Alt+Del off (bus 50) or on (51).
// Nothing is blocked while loading or inactive.
class TvnWinLock : public TvnComponent
{
public:
    // events: the process's hook and key stream (the process's instance when null).
    explicit TvnWinLock(QObject *owner = nullptr, TvnApplicationEvents *events = nullptr);

    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }

    bool Active() const { return m_active; }
    void setActive(bool active);
    const WinLockFlags &flags() const { return m_flags; }
    // The flags of the table; noCtrlAltDel goes through its own setter.
    void setFlags(const WinLockFlags &flags);
    void setNoCtrlAltDel(bool value);
    const std::vector<TShortCut> &noHotKeys() const { return m_hotKeys; }
    void setNoHotKeys(const std::vector<TShortCut> &hotKeys);

    // Every combination blocked, Ctrl+Alt+Del too, until ReleaseAll; the hot keys stay as they
    // are. A profile that arrives meanwhile takes effect at the release, so nothing is unlocked
    // and locked again on the way (nor Ctrl+Alt+Del switched on and off at the service).
    void LockAll();
    void ReleaseAll();
    void Loaded() override;
    void ApplyProfile() override;

    // What the hook swallows now.
    const std::vector<platform::KeyChord> &chords() const { return m_chords; }

private:
    void publish();
    void requestCtrlAltDel();

    QPointer<TRemoteClient> m_remoteClient;
    QPointer<TvnApplicationEvents> m_events;
    bool m_active = false;
    bool m_holdAll = false;
    WinLockFlags m_flags;
    std::vector<TShortCut> m_hotKeys;
    std::vector<platform::KeyChord> m_chords;
};

} // namespace quaylo
