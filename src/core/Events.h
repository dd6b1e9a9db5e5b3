#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace quaylo {

// Raises a single-handler event: nothing happens while it is unassigned. The handler is copied
// first, so a handler that reassigns or clears its own event finishes safely.
template <typename... Params, typename... Args>
void raiseEvent(const std::function<void(Params...)> &event, Args &&...args)
{
    if (!event)
        return;
    const auto handler = event;
    handler(std::forward<Args>(args)...);
}

// Inside a catch block: the text of the exception being handled.
QString currentExceptionText();

// Where a call is written. Not std::source_location: the fuzzing build's clang lacks it with this
// standard library, and the compilers' builtins serve both.
struct SourcePlace
{
    const char *file;
    unsigned line;

    static constexpr SourcePlace here(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return {file, line};
    }
};

// Logs an exception that stops a piece of work at an event-loop boundary: what, and where.
void logSwallowed(const QLoggingCategory &category, SourcePlace where) noexcept;

// Runs work at a boundary where the event loop calls in (timers, socket signals): an exception
// stops that piece of work and goes no further, as the application's handler would swallow it,
// but it is logged under the subsystem's category with the place it came from.
template <typename Work>
void swallowExceptions(const QLoggingCategory &category, Work &&work,
                       SourcePlace where = SourcePlace::here()) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (...) {
        logSwallowed(category, where);
    }
}

} // namespace quaylo
