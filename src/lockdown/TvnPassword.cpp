#include "lockdown/TvnPassword.h"

#include "core/Events.h"
#include "core/Md5.h"
#include "lockdown/KeyChords.h"
#include "lockdown/LockdownLog.h"

namespace quaylo {

TvnPassword::TvnPassword(QObject *owner, TvnApplicationEvents *events) : TvnComponent(owner)
{
    if (!events)
        events = TvnApplicationEvents::instance();
    if (events)
        m_keys = events->addKeyListener([this](const platform::KeyEvent &event) { key(event); });
}

bool TvnPassword::CheckPassword(const QString &text) const
{
    return passwordMatchesDigest(text, Password.Password);
}

void TvnPassword::key(const platform::KeyEvent &event)
{
    if (!event.down) {
        m_down.erase(event.virtualKey);
        return; // a release never fires
    }
    if (!m_down.insert(event.virtualKey).second)
        return; // held down: the keyboard repeats it
    if (!Password.Enabled || Password.HotKey == 0)
        return;
    // The key and every modifier of the shortcut; further modifiers do not matter.
    if (!platform::chordTakes(chordOfShortCut(static_cast<TShortCut>(Password.HotKey)), event))
        return;
    qCInfo(lcLockdown) << "the administrator's hot key";
    raiseEvent(OnExecute, *this);
}

} // namespace quaylo
