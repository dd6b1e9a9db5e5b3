#pragma once

// Key grabs on an X display, seen from another client: which key combinations the kiosk holds.
#include <QString>

// Whether a client may grab the key with exactly these modifiers (X11 keysym and modifier mask);
// false when another client holds it.
bool keyGrabbable(const QString &display, unsigned long keysym, unsigned modifiers);

// Waits (10 s at most) until the kiosk's keyboard lock is on: it holds Alt+Tab. Its key stream,
// the hot keys' too, runs from before its first window.
bool waitForKeyboardLock(const QString &display);
