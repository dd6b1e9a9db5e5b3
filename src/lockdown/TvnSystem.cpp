#include "lockdown/TvnSystem.h"

#include "core/Events.h"
#include "core/SystemActions.h"
#include "lockdown/BrowserTraceCleaner.h"
#include "lockdown/LockdownLog.h"
#include "profile/TMervaneDocument.h"
#include "protocol/TRemoteClient.h"

namespace quaylo {

namespace {

constexpr int kRestartCheckMs = 1000;
constexpr qint64 kMsPerMinute = 60000;
const TWeekDays kEveryDay = weekDaySet(wdMonday) | weekDaySet(wdTuesday) | weekDaySet(wdWednesday)
    | weekDaySet(wdThursday) | weekDaySet(wdFriday) | weekDaySet(wdSaturday) | weekDaySet(wdSunday);

const QString kShutdown = QStringLiteral("ShutdownWindows");
const QString kRestart = QStringLiteral("RestartWindows");
const QString kLogOff = QStringLiteral("LogOffWindows");
const QString kClearCache = QStringLiteral("ClearCache");

} // namespace

TvnSystem::TvnSystem(QObject *owner) : TvnComponent(owner)
{
    m_steady.start();
    SteadyMs = [this] { return m_steady.elapsed(); };
    m_alarms.OnAlarm = [this](TvnAlarms &, const TvnAlarmItem &item) { alarm(item); };
    m_restartCheck.setInterval(kRestartCheckMs);
    connect(&m_restartCheck, &QTimer::timeout, this,
            [this] { swallowExceptions(lcLockdown(), [this] { CheckAutomaticRestart(); }); });
}

void TvnSystem::setSystemEvents(const TSystemEvents &events)
{
    m_events = events;
    Rebuild();
}

void TvnSystem::Rebuild()
{
    m_alarms.setActive(m_events.Enabled);
    m_alarms.Clear();
    if (m_events.ShutdownEnabled)
        m_alarms.Add(0, kShutdown, kEveryDay, m_events.ShutdownTime);
    if (m_events.RebootEnabled)
        m_alarms.Add(0, kRestart, kEveryDay, m_events.RebootTime);
    for (const TSystemActionItem &item : m_events.SystemActionList) {
        switch (item.Action) {
        case satShutdown: m_alarms.Add(0, kShutdown, item.Weekdays, item.Time); break;
        case satRestart: m_alarms.Add(0, kRestart, item.Weekdays, item.Time); break;
        case satLogOff: m_alarms.Add(0, kLogOff, item.Weekdays, item.Time); break;
        default: break;
        }
    }
    if (m_events.ClearCacheMidNight)
        m_alarms.Add(0, kClearCache, kEveryDay, 0);

    // No period, or one of no length, is off: a zero period would restart the PC right after
    // every start. Minutes beyond an int's worth of milliseconds are still counted right.
    m_restartCheck.stop();
    m_restartPeriodMs.reset();
    if (m_events.AutomaticRestart && m_events.AutomaticRestartMinutes > 0) {
        m_restartPeriodMs = qint64{m_events.AutomaticRestartMinutes} * kMsPerMinute;
        m_nextRestartMs = SteadyMs() + *m_restartPeriodMs;
        m_restartCheck.start();
    }
    m_alarms.setActive(true);
}

void TvnSystem::CheckAutomaticRestart()
{
    if (!m_restartPeriodMs)
        return;
    const qint64 now = SteadyMs();
    if (now < m_nextRestartMs)
        return;
    m_nextRestartMs = now + *m_restartPeriodMs;
    if (m_screenSaverRunning)
        RestartWindows();
}

void TvnSystem::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    switch (message.Msg) {
    case bus::ShutdownNow:
    case bus::RestartNow:
    case bus::LogOffNow:
        if (m_events.ClearCacheShutdown)
            clearCache();
        break;
    case bus::ScreenSaverStarted: m_screenSaverRunning = true; break;
    case bus::ScreenSaverStopped: m_screenSaverRunning = false; break;
    default: break;
    }
}

void TvnSystem::ApplyProfile()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        setSystemEvents(profile->SystemEvents);
}

void TvnSystem::alarm(const TvnAlarmItem &item)
{
    qCInfo(lcLockdown).noquote() << "scheduled action:" << item.ActionName;
    if (item.ActionName == kShutdown)
        ShutdownWindows();
    else if (item.ActionName == kRestart)
        RestartWindows();
    else if (item.ActionName == kLogOff)
        LogOffWindows();
    else if (item.ActionName == kClearCache)
        clearCache();
}

void TvnSystem::clearCache()
{
    if (m_cleaner)
        m_cleaner->ClearCache(QStringLiteral("*"));
}

} // namespace quaylo
