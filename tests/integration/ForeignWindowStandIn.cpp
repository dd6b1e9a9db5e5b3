// A foreign program's window as the kiosk's window manager must not let pass: untitled, and with
// "--override-redirect" also outside any window manager's care and over the whole screen, as a
// fake logon screen would be. It takes no polite close: only ending the program removes it.
#include <X11/Xlib.h>

#include <cstring>

int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const bool overrideRedirect = argc > 1 && std::strcmp(argv[1], "--override-redirect") == 0;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = overrideRedirect ? True : False;
    attributes.background_pixel = WhitePixel(display, screen);
    const unsigned width = overrideRedirect ? static_cast<unsigned>(DisplayWidth(display, screen)) : 300;
    const unsigned height = overrideRedirect ? static_cast<unsigned>(DisplayHeight(display, screen)) : 200;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
