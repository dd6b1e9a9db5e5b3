#pragma once

#include <string>
#include <vector>

// Xlib's connection, declared as Xlib does, so that a test including this does not get Xlib's
// macros (None, Bool, Status, ...), which clash with Google Test's.
struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name

// The X server that scripts/test starts for the tests (QUAYLO_TEST_DISPLAY), and connections to
// it that close with their holder. Fixtures skip their tests when there is none.
class TestDisplay
{
public:
    static constexpr const char *Missing = "no X server (scripts/test starts one)";

    TestDisplay() = default;
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;
    ~TestDisplay();

    // Its name; empty without one.
    static std::string name();
    // A new connection, closed with the holder; null when none can be opened.
    _XDisplay *connect();

private:
    std::vector<_XDisplay *> m_connections;
};
