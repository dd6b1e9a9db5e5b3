#include "KeyGrabs.h"

#include <QTest>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool g_refused = false;

int noteRefusal(Display *, XErrorEvent *error)
{
    g_refused |= error->error_code == BadAccess;
    return 0;
}

} // namespace

bool keyGrabbable(const QString &display, unsigned long keysym, unsigned modifiers)
{
    Display *connection = XOpenDisplay(display.toLatin1().constData());
    if (!connection)
        return false;
    g_refused = false;
    const auto previous = XSetErrorHandler(noteRefusal);
    const KeyCode code = XKeysymToKeycode(connection, keysym);
    XGrabKey(connection, code, modifiers, DefaultRootWindow(connection), True, GrabModeAsync, GrabModeAsync);
    XSync(connection, False);
    XUngrabKey(connection, code, modifiers, DefaultRootWindow(connection));
    XSync(connection, False);
    XSetErrorHandler(previous);
    XCloseDisplay(connection);
    return !g_refused;
}

bool waitForKeyboardLock(const QString &display)
{
    return QTest::qWaitFor([&] { return !keyGrabbable(display, XK_Tab, Mod1Mask); }, 10000);
}
