#include "lockdown/TvnApplicationEvents.h"

#include "core/Events.h"
#include "lockdown/LockdownLog.h"

#include <vector>

namespace quaylo {

namespace {
TvnApplicationEvents *g_instance = nullptr;
} // namespace

TvnApplicationEvents::TvnApplicationEvents(std::unique_ptr<platform::KeyboardHook> hook, QObject *owner)
    : TvnComponent(owner), m_hook(std::move(hook))
{
    g_instance = this;
    if (!m_hook)
        return;
    m_hook->setListener([this](const platform::KeyEvent &event) { dispatch(event); });
    if (m_hook->eventDescriptor() >= 0) {
        m_events = std::make_unique<QSocketNotifier>(m_hook->eventDescriptor(), QSocketNotifier::Read);
        connect(m_events.get(), &QSocketNotifier::activated, this, [this] { m_hook->processEvents(); });
    }
}

TvnApplicationEvents::~TvnApplicationEvents()
{
    if (m_hook)
        m_hook->remove();
    if (g_instance == this)
        g_instance = nullptr;
}

TvnApplicationEvents *TvnApplicationEvents::instance()
{
    return g_instance;
}

std::unique_ptr<TvnApplicationEvents::ListenerHandle> TvnApplicationEvents::addKeyListener(KeyListener listener)
{
    auto shared = std::make_shared<KeyListener>(std::move(listener));
    m_listeners.push_back(shared);
    return std::make_unique<ListenerHandle>(m_listeners, shared);
}

void TvnApplicationEvents::dispatch(const platform::KeyEvent &event)
{
    // A listener may add or drop listeners while it hears: walk a copy.
    const std::vector<std::shared_ptr<KeyListener>> listeners(m_listeners.begin(), m_listeners.end());
    for (const auto &listener : listeners) {
        const platform::KeyEvent copy = event;
        swallowExceptions(lcLockdown(), [&] { (*listener)(copy); });
    }
}

void TvnApplicationEvents::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    if (!m_hook)
        return;
    switch (message.Msg) {
    case bus::InstallKeyboardHook:
    case bus::InstallHookRequest:
        if (!m_hook->install())
            qCWarning(lcLockdown) << "the keyboard hook cannot be installed: no key is blocked";
        break;
    case bus::QuitProgram:
    case bus::RemoveHookRequest:
    case bus::RemoveKeyboardHook:
        m_hook->remove();
        break;
    default:
        break;
    }
}

} // namespace quaylo
