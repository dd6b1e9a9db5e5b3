#pragma once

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

// Runs work at a boundary where the event loop calls in (timers, socket signals): an exception
// stops that piece of work and goes no further, as the application's handler would swallow it.
template <typename Work>
void swallowExceptions(Work &&work) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (...) {
    }
}

} // namespace quaylo
