#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// A key combination to swallow: the key and the modifiers that must be down. Further modifiers
// down still match (Ctrl+Esc also takes Ctrl+Shift+Esc).
struct KeyChord
{
    std::uint32_t virtualKey = 0;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    friend bool operator==(const KeyChord &, const KeyChord &) = default;
};

// One key event of the whole display, whichever program has the focus.
struct KeyEvent
{
    std::uint32_t virtualKey = 0;
    bool down = false;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    std::uint32_t time = 0; // milliseconds, the system's clock
    bool swallowed = false; // it matched a chord: no program saw it
};

// Whether a chord takes an event: the same key, and every modifier the chord needs is down.
// Key-up events are judged like key-down ones.
inline bool chordTakes(const KeyChord &chord, const KeyEvent &event)
{
    return chord.virtualKey == event.virtualKey && (!chord.alt || event.alt) && (!chord.ctrl || event.ctrl)
           && (!chord.shift || event.shift);
}

// The process-wide keyboard hook: swallows a set of chords before any program sees them and
// tells a listener about every key event. Events reach the listener on the thread that calls
// processEvents() (X11) or that installed the hook (Windows): the main thread.
class KeyboardHook
{
public:
    using Listener = std::function<void(const KeyEvent &)>;

    virtual ~KeyboardHook() = default;

    // Whether a hook is installed afterwards; installing twice does nothing.
    virtual bool install() = 0;
    // Whether no hook is installed afterwards.
    virtual bool remove() = 0;
    virtual bool installed() const = 0;

    // The chords to swallow from now on, replacing the last set. Returns the chords that cannot be
    // held (another program holds them), so the caller can say so.
    virtual std::vector<KeyChord> setSwallowed(const std::vector<KeyChord> &chords) = 0;
    virtual void setListener(Listener listener) = 0;

    // A descriptor to watch for reading, then call processEvents(); -1 when the backend delivers
    // by itself (Windows: through the installing thread's message loop).
    virtual int eventDescriptor() const = 0;
    virtual void processEvents() = 0;
};

// For the display the kiosk runs on ("" for the default). Null, with the reason, when there is none.
std::unique_ptr<KeyboardHook> openKeyboardHook(const std::string &display, std::string &error);

} // namespace quaylo::platform
