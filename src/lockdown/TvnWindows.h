#pragma once

#include "core/TvnComponent.h"
#include "lockdown/ProcessEnder.h"
#include "lockdown/TvnWindowItem.h"
#include "platform/WindowSystem.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace quaylo {

// Follows the foreign top-level windows: every Interval ms one snapshot of the desktop; new,
// changed and gone windows are reported. Bus 7 ends the program of every window it follows.
class TvnWindows : public TvnComponent
{
public:
    using TvnWindowEvent = std::function<void(TvnWindows &sender, const TvnWindowItem &item)>;

    TvnWindows(platform::WindowSystem &system, ProcessEnder &ender, QObject *owner = nullptr);
    ~TvnWindows() override;

    bool Active() const { return m_active; }
    void setActive(bool active);
    // Changes come as a signal (Poke): the looks then run at the interval in bursts, each burst
    // ending with a look that finds nothing new, so nothing wakes while the desktop is still.
    void setChangeDriven(bool driven) { m_changeDriven = driven; }
    // Something may have changed: a burst of looks begins, unless one runs.
    void Poke();
    const QTimer &Timer() const { return m_timer; }
    int Interval() const { return m_timer.interval(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    bool RemoveOnDeactivate = true;
    bool ExternalWindows = true;

    TvnWindowEvent OnNewWindow;
    TvnWindowEvent OnNewExeWindow;
    TvnWindowEvent OnWindowChange;
    TvnWindowEvent OnWindowRemove;
    std::function<void(TvnWindows &sender)> OnBeginUpdate;
    std::function<void(TvnWindows &sender)> OnEndUpdate;

    const std::vector<std::unique_ptr<TvnWindowItem>> &Items() const { return m_items; }
    // One tick.
    void Update();

protected:
    void HandleBusMessage(TMessage &message) override;

private:
    static bool takes(const platform::WindowInfo &window);

    platform::WindowSystem &m_system;
    ProcessEnder &m_ender;
    QTimer m_timer;
    std::vector<std::unique_ptr<TvnWindowItem>> m_items;
    bool m_updating = false;
    bool m_active = false;
    bool m_changeDriven = false;
};

} // namespace quaylo
