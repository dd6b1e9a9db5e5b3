/*
 * Sorts the visible registered windows by layer and gives their native handles to the stacking
 * backend. Adding a window, or showing or hiding one, starts a zero timer, and the update that
 * follows sends the whole list again.
 */
#include "kiosk/windows/KioskWindowStack.h"

#include "kiosk/KioskLog.h"

#include <QEvent>

#include <algorithm>

namespace quaylo {

KioskWindowStack::KioskWindowStack(std::unique_ptr<platform::WindowStacking> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, [this] { update(); });
    if (m_backend && m_backend->eventDescriptor() >= 0) {
        // Declared after m_backend and so destroyed before it: the notifier is gone before the
        // owner of its descriptor. A backend with a negative descriptor gets no notifier.
        m_events = std::make_unique<QSocketNotifier>(m_backend->eventDescriptor(), QSocketNotifier::Read);
        connect(m_events.get(), &QSocketNotifier::activated, this, [this] {
            if (m_backend->processEvents() > 0)
                qCDebug(lcKiosk) << "another window came up: the kiosk's windows are on top again";
        });
    }
}

void KioskWindowStack::add(QWidget *window, Layer layer)
{
    m_entries.push_back({window, layer});
    window->installEventFilter(this);
    m_pending.start();
}

std::vector<QWidget *> KioskWindowStack::shown() const
{
    std::vector<const Entry *> entries;
    for (const Entry &entry : m_entries) {
        // The QPointer turns null when its window is deleted, so a stale entry is skipped.
        if (entry.window && entry.window->isVisible())
            entries.push_back(&entry);
    }
    // Being stable, the sort keeps windows of one layer in the order they were added, the later
    // one higher.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry *a, const Entry *b) { return a->layer < b->layer; });
    std::vector<QWidget *> windows;
    for (const Entry *entry : entries)
        windows.push_back(entry->window);
    return windows;
}

bool KioskWindowStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        m_pending.start();
    return QObject::eventFilter(watched, event);
}

void KioskWindowStack::update()
{
    if (!m_backend)
        return;
    std::vector<std::uintptr_t> handles;
    for (QWidget *window : shown())
        handles.push_back(static_cast<std::uintptr_t>(window->winId()));
    m_backend->setStack(handles);
}

} // namespace quaylo
