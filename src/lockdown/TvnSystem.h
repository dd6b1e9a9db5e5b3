#pragma once

#include "core/TvnComponent.h"
#include "lockdown/TvnAlarms.h"
#include "profile/ProfileSections.h"
#include "protocol/TRemoteClient.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace quaylo {

class BrowserTraceCleaner;

// The profile's scheduled actions: shutdown, restart and log-off at fixed times, the midnight
// cache clean, and the restart after a long idle time, which happens only while the screen saver
// runs (bus 11 to 12).
class TvnSystem : public TvnComponent
{
public:
    explicit TvnSystem(QObject *owner = nullptr);

    const TSystemEvents &SystemEvents() const { return m_events; }
    void setSystemEvents(const TSystemEvents &events);
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    void setTraceCleaner(BrowserTraceCleaner *cleaner) { m_cleaner = cleaner; }

    TvnAlarms &Alarms() { return m_alarms; }
    // Milliseconds of a steady clock (not the wall clock, which may be set back); tests set their own.
    std::function<qint64()> SteadyMs;
    // How often the automatic restart looks whether its period is over; 1000 ms in service.
    QTimer &RestartCheckTimer() { return m_restartCheck; }
    // The automatic restart's period; none when it is off.
    std::optional<qint64> RestartPeriodMs() const { return m_restartPeriodMs; }

    void Rebuild();
    // One look of the automatic restart: a period that is over restarts the PC when the screen
    // saver runs now; either way the next period begins.
    void CheckAutomaticRestart();

protected:
    void HandleBusMessage(TMessage &message) override;
    void ApplyProfile() override;

private:
    void alarm(const TvnAlarmItem &item);
    void clearCache();

    TSystemEvents m_events;
    QPointer<TRemoteClient> m_remoteClient;
    QPointer<BrowserTraceCleaner> m_cleaner;
    TvnAlarms m_alarms;
    QTimer m_restartCheck;
    QElapsedTimer m_steady;
    std::optional<qint64> m_restartPeriodMs;
    qint64 m_nextRestartMs = 0;
    bool m_screenSaverRunning = false;
};

} // namespace quaylo
