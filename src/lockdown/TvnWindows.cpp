#include "lockdown/TvnWindows.h"

#include "core/Events.h"
#include "lockdown/LockdownLog.h"

#include <algorithm>
#include <unordered_map>

namespace quaylo {

TvnWindows::TvnWindows(platform::WindowSystem &system, ProcessEnder &ender, QObject *owner)
    : TvnComponent(owner), m_system(system), m_ender(ender)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { Update(); }); });
}

TvnWindows::~TvnWindows() = default;

void TvnWindows::setActive(bool active)
{
    m_active = active;
    if (active) {
        m_timer.start();
        return;
    }
    m_timer.stop();
    if (RemoveOnDeactivate)
        m_items.clear();
}

void TvnWindows::Poke()
{
    if (m_active && !m_timer.isActive())
        m_timer.start();
}

bool TvnWindows::takes(const platform::WindowInfo &window)
{
    // Neither a caption nor a class is asked for: a program need not give its window either, and
    // must not escape for that (an untitled full-screen window could pose as the logon screen).
    return window.visible && window.className != "Shell_TrayWnd" && window.className != "Progman";
}

void TvnWindows::Update()
{
    if (m_updating)
        return; // the last tick still runs (a handler shows a message)
    m_updating = true;
    const struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_updating};

    if (OnBeginUpdate)
        OnBeginUpdate(*this);
    // One snapshot per tick; every tracked window is read from it.
    const std::vector<platform::WindowInfo> windows = m_system.topLevelWindows();
    bool news = false;
    std::unordered_map<std::uintptr_t, const platform::WindowInfo *> byHandle;
    for (const platform::WindowInfo &window : windows)
        byHandle.emplace(window.handle, &window);

    for (auto it = m_items.begin(); it != m_items.end();) {
        const auto found = byHandle.find((*it)->Handle);
        // A handle is reused once its window is gone: under another program it is a new window.
        if (found != byHandle.end() && takes(*found->second) && found->second->pid == (*it)->ProcessId) {
            TvnWindowItem fresh = TvnWindowItem::from(*found->second);
            const bool changed = fresh.Caption != (*it)->Caption || fresh.Foreground != (*it)->Foreground;
            if (changed) {
                news = true;
                **it = std::move(fresh);
                if (OnWindowChange)
                    OnWindowChange(*this, **it);
            }
            ++it;
            continue;
        }
        news = true;
        const std::unique_ptr<TvnWindowItem> gone = std::move(*it);
        it = m_items.erase(it);
        if (OnWindowRemove)
            OnWindowRemove(*this, *gone);
    }

    const std::uint32_t self = m_system.currentProcessId();
    for (const platform::WindowInfo &window : windows) {
        if (!ExternalWindows || window.pid == self || !takes(window))
            continue;
        if (std::any_of(m_items.begin(), m_items.end(), [&](const auto &item) { return item->Handle == window.handle; }))
            continue;
        news = true;
        auto item = std::make_unique<TvnWindowItem>(TvnWindowItem::from(window));
        const QString exe = item->ExeName();
        const bool newExe = std::none_of(m_items.begin(), m_items.end(), [&](const auto &known) {
            return known->ExeName().compare(exe, Qt::CaseInsensitive) == 0;
        });
        if (newExe && OnNewExeWindow)
            OnNewExeWindow(*this, *item);
        m_items.push_back(std::move(item));
        if (OnNewWindow)
            OnNewWindow(*this, *m_items.back());
    }
    if (OnEndUpdate)
        OnEndUpdate(*this);
    if (m_changeDriven && !news && !m_system.changesPending())
        m_timer.stop(); // still: the next change pokes
}

void TvnWindows::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    if (message.Msg != bus::CloseCustomerWindows)
        return;
    for (const auto &item : m_items)
        m_ender.KillProcess(*item);
}

} // namespace quaylo
