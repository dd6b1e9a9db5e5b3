#include "core/MessageBus.h"

#include "core/CoreLog.h"
#include "core/Events.h"

#include <algorithm>
#include <vector>

namespace quaylo {

namespace {

// Freed listeners leave a null slot while a broadcast walks the list, so positions stay put;
// the slots are swept once the outermost broadcast has ended.
class ListenerList
{
public:
    void add(TvnMessageMonitor *listener) { m_listeners.push_back(listener); }

    void remove(TvnMessageMonitor *listener)
    {
        const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it == m_listeners.end())
            return;
        if (m_walkDepth > 0) {
            *it = nullptr;
            m_hasHoles = true;
        } else {
            m_listeners.erase(it);
        }
    }

    bool broadcast(std::uint32_t code)
    {
        TMessage message;
        message.Msg = code;
        bool accepted = true;
        ++m_walkDepth;
        try {
            const std::size_t count = m_listeners.size();
            for (std::size_t i = 0; i < count; ++i) {
                TvnMessageMonitor *listener = m_listeners[i];
                if (!listener || !listener->OnMessage)
                    continue;
                const auto handler = listener->OnMessage; // the listener may free itself in it
                handler(message);
                if (message.Result == 1)
                    accepted = false;
            }
        } catch (...) {
            qCWarning(lcCore).noquote() << "a listener of bus message" << code << "threw" << currentExceptionText()
                                        << "- the listeners after it were not called";
        }
        if (--m_walkDepth == 0 && m_hasHoles) {
            std::erase(m_listeners, nullptr);
            m_hasHoles = false;
        }
        return accepted;
    }

private:
    std::vector<TvnMessageMonitor *> m_listeners;
    int m_walkDepth = 0;
    bool m_hasHoles = false;
};

// Never destroyed, so a listener that outlives main() can still leave the list safely.
ListenerList &listeners()
{
    static ListenerList *const list = new ListenerList;
    return *list;
}

} // namespace

TvnMessageMonitor::TvnMessageMonitor(QObject *owner) : QObject(owner)
{
    listeners().add(this);
}

TvnMessageMonitor::~TvnMessageMonitor()
{
    listeners().remove(this);
}

bool BroadcastBusMessage(std::uint32_t code)
{
    return listeners().broadcast(code);
}

} // namespace quaylo
