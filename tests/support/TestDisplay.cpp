/*
 * Opens Xlib connections to the display named by an environment variable and keeps each one that
 * succeeds in a list, which the destructor closes; a failed attempt leaves no entry.
 */
#include "support/TestDisplay.h"

#include <X11/Xlib.h>

#include <cstdlib>

TestDisplay::~TestDisplay()
{
    for (Display *connection : m_connections)
        XCloseDisplay(connection);
}

std::string TestDisplay::name()
{
    const char *name = std::getenv("QUAYLO_TEST_DISPLAY");
    return name ? name : "";
}

_XDisplay *TestDisplay::connect()
{
    const std::string display = name();
    if (display.empty())
        return nullptr;
    Display *connection = XOpenDisplay(display.c_str());
    if (connection)
        m_connections.push_back(connection);
    return connection;
}
