#pragma once

#include "core/TvnComponent.h"
#include "platform/KeyboardHook.h"

#include <QSocketNotifier>

#include <functional>
#include <list>
#include <memory>

namespace quaylo {

// The process's one keyboard hook and the listeners of its key stream. Bus 43 and 27 install the
// hook, 8, 28 and 44 remove it. Made before any window; without a hook (no display that allows
// one) the listeners simply hear nothing.
class TvnApplicationEvents : public TvnComponent
{
public:
    using KeyListener = std::function<void(const platform::KeyEvent &)>;
    class ListenerHandle;

    explicit TvnApplicationEvents(std::unique_ptr<platform::KeyboardHook> hook, QObject *owner = nullptr);
    ~TvnApplicationEvents() override;

    // The instance of this process, if one exists.
    static TvnApplicationEvents *instance();

    platform::KeyboardHook *hook() const { return m_hook.get(); }
    // Every key event of the display, in the order the listeners were added; the listener hears
    // until the handle is gone.
    [[nodiscard]] std::unique_ptr<ListenerHandle> addKeyListener(KeyListener listener);

protected:
    void HandleBusMessage(TMessage &message) override;

private:
    void dispatch(const platform::KeyEvent &event);

    std::unique_ptr<platform::KeyboardHook> m_hook;
    std::unique_ptr<QSocketNotifier> m_events;
    std::list<std::shared_ptr<KeyListener>> m_listeners;
};

class TvnApplicationEvents::ListenerHandle
{
public:
    ListenerHandle(std::list<std::shared_ptr<KeyListener>> &list, std::shared_ptr<KeyListener> listener)
        : m_list(list), m_listener(std::move(listener))
    {
    }
    ~ListenerHandle() { m_list.remove(m_listener); }
    ListenerHandle(const ListenerHandle &) = delete;
    ListenerHandle &operator=(const ListenerHandle &) = delete;

private:
    std::list<std::shared_ptr<KeyListener>> &m_list;
    std::shared_ptr<KeyListener> m_listener;
};

} // namespace quaylo
