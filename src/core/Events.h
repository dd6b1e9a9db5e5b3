#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// Inside a catch block: logs that a listener of the event `name` was stopped by the exception.
void logListenerFailure(const QLoggingCategory &category, const char *name,
                        std::optional<SourcePlace> subscribedAt) noexcept;

// Leaves an event when destroyed (or left): what a listener keeps while it wants to hear it.
// It may outlive the event.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> leave) : m_leave(std::move(leave)) {}
    Subscription(Subscription &&other) noexcept : m_leave(std::exchange(other.m_leave, {})) {}
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            leave();
            m_leave = std::exchange(other.m_leave, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { leave(); }

    void leave()
    {
        if (const auto leaving = std::exchange(m_leave, {}))
            leaving();
    }

private:
    std::function<void()> m_leave;
};

// An event of a component with several listeners: the handler its owner assigns, as with a
// single-handler event, and any number that subscribe() and leave with their Subscription. They
// are called in that order. An exception stops only the listener that threw it; it is logged
// under the category the event was made with, with the event's name and, for a subscriber, the
// place of its subscribe() call; the others are still called. A listener that leaves while the
// event is being raised is not called after that.
template <typename... Params>
class Event
{
public:
    using Handler = std::function<void(Params...)>;
    using Category = const QLoggingCategory &(*)();

    Event(Category category, const char *name) : m_category(category), m_name(name) {}
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    // The owner's handler; an empty one clears it.
    Event &operator=(Handler handler)
    {
        m_owner = std::make_shared<Listener>(Listener{std::move(handler), std::nullopt});
        return *this;
    }
    explicit operator bool() const { return (m_owner && m_owner->handler) || !m_listeners->empty(); }

    [[nodiscard]] Subscription subscribe(Handler handler, SourcePlace where = SourcePlace::here())
    {
        auto listener = std::make_shared<Listener>(Listener{std::move(handler), where});
        m_listeners->push_back(listener);
        return Subscription([list = std::weak_ptr<Listeners>(m_listeners), weak = std::weak_ptr<Listener>(listener)] {
            const auto gone = weak.lock();
            if (!gone)
                return;
            gone->left = true; // also when the event has gone: a raise under way may still hold it
            if (const auto listeners = list.lock())
                std::erase(*listeners, gone);
        });
    }

    template <typename... Args>
    void raise(Args &&...args) const
    {
        // A copy: listeners may come and go while they are called.
        std::vector<std::shared_ptr<Listener>> called;
        called.reserve(m_listeners->size() + 1);
        if (m_owner && m_owner->handler)
            called.push_back(m_owner);
        called.insert(called.end(), m_listeners->begin(), m_listeners->end());
        // A listener may end the event's owner, and the event with it.
        const Category category = m_category;
        const char *const name = m_name;
        for (const auto &listener : called) {
            if (listener->left)
                continue;
            try {
                listener->handler(args...);
            } catch (...) {
                logListenerFailure(category(), name, listener->where);
            }
        }
    }

private:
    struct Listener
    {
        Handler handler;
        std::optional<SourcePlace> where; // none: the owner's handler
        bool left = false;
    };
    using Listeners = std::vector<std::shared_ptr<Listener>>;

    Category m_category;
    const char *m_name;
    std::shared_ptr<Listener> m_owner;
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
};

template <typename... Params, typename... Args>
void raiseEvent(const Event<Params...> &event, Args &&...args)
{
    event.raise(std::forward<Args>(args)...);
}

} // namespace quaylo
