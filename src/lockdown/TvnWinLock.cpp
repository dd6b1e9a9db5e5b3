#include "lockdown/TvnWinLock.h"

#include "lockdown/LockdownLog.h"
#include "lockdown/TvnApplicationEvents.h"
#include "platform/VirtualKeys.h"
#include "profile/TMervaneDocument.h"

namespace quaylo {

TvnWinLock::TvnWinLock(QObject *owner, TvnApplicationEvents *events)
    : TvnComponent(owner), m_events(events ? events : TvnApplicationEvents::instance())
{
}

void TvnWinLock::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    publish();
    if (!isLoading())
        requestCtrlAltDel();
}

void TvnWinLock::setFlags(const WinLockFlags &flags)
{
    const bool ctrlAltDel = m_flags.noCtrlAltDel;
    m_flags = flags;
    m_flags.noCtrlAltDel = ctrlAltDel;
    publish();
}

void TvnWinLock::setNoCtrlAltDel(bool value)
{
    if (value == m_flags.noCtrlAltDel)
        return;
    m_flags.noCtrlAltDel = value;
    publish();
    if (!isLoading())
        requestCtrlAltDel();
}

void TvnWinLock::setNoHotKeys(const std::vector<TShortCut> &hotKeys)
{
    m_hotKeys = hotKeys;
    publish();
}

void TvnWinLock::LockAll()
{
    m_holdAll = true;
    setActive(true);
    WinLockFlags all;
    all.noWinkeys = all.noAltTab = all.noAltEsc = all.noCtrlEsc = all.noCtrlShiftEsc = all.noShiftF10 = all.noAltF4 =
        all.noCtrlAltF12 = true;
    setFlags(all);
    setNoCtrlAltDel(true);
}

void TvnWinLock::Loaded()
{
    TvnComponent::Loaded();
    publish();
    requestCtrlAltDel();
}

void TvnWinLock::ReleaseAll()
{
    m_holdAll = false;
    ApplyProfile();
}

void TvnWinLock::ApplyProfile()
{
    if (m_holdAll)
        return;
    const TMervane *profile = profileOf(m_remoteClient);
    if (!profile)
        return;
    const TKeyBlocking &k = profile->Security.KeyBlocking;
    setActive(k.Enabled);
    WinLockFlags flags;
    flags.noWinkeys = k.NoWinkeys;
    flags.noAltTab = k.NoAltTab;
    flags.noAltEsc = k.NoAltEsc;
    flags.noCtrlEsc = k.NoCtrlEsc;
    flags.noCtrlShiftEsc = k.NoCtrlShiftEsc;
    flags.noShiftF10 = k.NoShiftF10;
    flags.noAltF4 = k.NoAltF4;
    flags.noCtrlAltF12 = k.NoCtrlAltF12;
    setFlags(flags);
    setNoCtrlAltDel(k.NoCtrlAltDel);
    std::vector<TShortCut> hotKeys;
    for (const THotKeyItem &item : k.NoHotKeys)
        hotKeys.push_back(item.ShortCut);
    setNoHotKeys(hotKeys);
}

// Hands the hook what to swallow now; nothing while loading or inactive.
void TvnWinLock::publish()
{
    auto chords = lockChords(m_active && !isLoading(), m_flags, m_hotKeys);
    if (chords == m_chords)
        return;
    m_chords = std::move(chords);
    platform::KeyboardHook *hook = m_events ? m_events->hook() : nullptr;
    if (!hook)
        return;
    for (const platform::KeyChord &refused : hook->setSwallowed(m_chords)) {
        qCWarning(lcLockdown).noquote() << "another program holds a key combination the lock cannot block:"
                                        << ShortCutText(shortCutOfChord(refused));
    }
}

void TvnWinLock::requestCtrlAltDel()
{
    BroadcastBusMessage(m_active && m_flags.noCtrlAltDel ? bus::BlockCtrlAltDel : bus::AllowCtrlAltDel);
}

} // namespace quaylo
