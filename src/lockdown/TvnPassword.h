#pragma once

#include "core/Events.h"
#include "core/TvnComponent.h"
#include "lockdown/LockdownLog.h"
#include "lockdown/TvnApplicationEvents.h"
#include "profile/ProfileSections.h"

#include <functional>
#include <memory>
#include <set>

namespace quaylo {

// The administrator's way out: a hot key heard in the key stream of the whole display, and the
// password check behind it. In the kiosk the hot key and the digest come from the local settings.
class TvnPassword : public TvnComponent
{
public:
    // events: the process's key stream (the process's instance when null).
    explicit TvnPassword(QObject *owner = nullptr, TvnApplicationEvents *events = nullptr);

    TPassword Password; // Enabled, HotKey and the digest in Password
    Event<TvnPassword & /*sender*/> OnExecute{lcLockdown, "OnExecute"};

    // The digest of the trimmed text equals the stored one.
    bool CheckPassword(const QString &text) const;

private:
    void key(const platform::KeyEvent &event);

    std::unique_ptr<TvnApplicationEvents::ListenerHandle> m_keys;
    std::set<std::uint32_t> m_down; // keys held now: a repeat is not a new press
};

} // namespace quaylo
