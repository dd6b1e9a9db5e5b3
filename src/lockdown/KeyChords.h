#pragma once

#include "platform/KeyboardHook.h"
#include "profile/ProfileSections.h"

#include <QString>

#include <vector>

namespace quaylo {

// The keyboard lock's switches, one per system key combination.
struct WinLockFlags
{
    bool noWinkeys = false;
    bool noAltTab = false;
    bool noAltEsc = false;
    bool noCtrlEsc = false;
    bool noCtrlShiftEsc = false;
    bool noShiftF10 = false;
    bool noAltF4 = false;
    bool noCtrlAltF12 = false;
    bool noCtrlAltDel = false;
    friend bool operator==(const WinLockFlags &, const WinLockFlags &) = default;
};

// A shortcut's key and the modifiers it needs (low byte the key; 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt).
platform::KeyChord chordOfShortCut(TShortCut shortCut);
TShortCut shortCutOfChord(const platform::KeyChord &chord);
// Its text form, "Ctrl+F5"; empty for 0.
QString ShortCutText(TShortCut shortCut);
// The shortcut a text names; 0 when it names none.
TShortCut TextToShortCut(const QString &text);

// The chords a lock swallows: none while inactive. Ctrl+Alt+Del is also held as a chord, for the
// systems where it is an ordinary key combination; on Windows the service switches it off.
std::vector<platform::KeyChord> lockChords(bool active, const WinLockFlags &flags, const std::vector<TShortCut> &hotKeys);

// Whether an event is swallowed by these chords: its key is a chord's key and every modifier the
// chord needs is down (further modifiers do not matter); key-up events are judged alike.
bool chordsTake(const std::vector<platform::KeyChord> &chords, const platform::KeyEvent &event);

} // namespace quaylo
