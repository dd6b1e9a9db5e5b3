#pragma once

#include "core/TvnComponent.h"
#include "lockdown/BrowserTraceCleaner.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace quaylo {

// The idle screen saver: after IdleTime ms without activity it starts (bus 11), steps through
// its navigation list, and the next activity ends it (bus 12) and restarts the wait. Activity is
// only noted: the one timer looks at the clock when the idle time could be over.
class TvnScreenSaver : public TvnComponent
{
public:
    explicit TvnScreenSaver(QObject *owner = nullptr);

    bool Enabled() const { return m_enabled; }
    // Switching off while running ends the screen saver.
    void setEnabled(bool enabled);
    int IdleTime() const { return m_idleTime; }
    void setIdleTime(int ms);
    int Interval() const { return m_navigateTimer.interval(); }
    void setInterval(int ms) { m_navigateTimer.setInterval(ms); }
    bool Random = false;
    bool Fullscreen = false;
    bool ReturnHomepage = false;
    bool HideMouse = false;
    bool SystemScreensaver = false;
    bool ClearCookies = false;
    bool ClearCache = false;
    bool ClearHistory = false;
    bool ClearTypedUrls = false;
    bool CloseWindows = false;
    bool CheckDirectInput = false;
    QStringList NavigateUrls;
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    // The browser clean-up the Clear options use (none: they do nothing).
    void setTraceCleaner(BrowserTraceCleaner *cleaner) { m_cleaner = cleaner; }

    std::function<void(TvnScreenSaver &sender)> OnStart;
    std::function<void(TvnScreenSaver &sender)> OnEnd;
    std::function<void(TvnScreenSaver &sender, const QString &url)> OnNavigate;
    // Hides (false) or shows the mouse pointer again; used with HideMouse.
    std::function<void(bool visible)> OnPointerVisibility;

    // A monotonic clock in milliseconds; tests set their own.
    std::function<qint64()> Clock;

    bool Running() const { return m_running; }
    // User activity: ends a running screen saver and restarts the wait.
    void Reset();
    // One look at the clock, as when the timer fires: starts the screen saver when the idle time
    // is over, or waits for the rest of it.
    void Tick();

protected:
    void ApplyProfile() override;

private:
    void waitForTheRest();
    void start();
    void navigate();
    void navigateHome();

    QTimer m_idleTimer;
    QTimer m_navigateTimer;
    QPointer<TRemoteClient> m_remoteClient;
    QPointer<BrowserTraceCleaner> m_cleaner;
    int m_idleTime = 0;
    qint64 m_lastActivity = 0;
    bool m_enabled = false;
    bool m_running = false;
    int m_index = 0;
};

} // namespace quaylo
