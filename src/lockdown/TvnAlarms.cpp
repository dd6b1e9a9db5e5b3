#include "lockdown/TvnAlarms.h"

#include "core/Events.h"
#include "lockdown/LockdownLog.h"

#include <QTime>
#include <QTimeZone>

#include <cmath>

namespace quaylo {

namespace {

constexpr int kTickMs = 500;

QTime timeOfDay(TTime time)
{
    const auto seconds = static_cast<int>(std::llround(datetime::timeOfDay(time) * datetime::SecondsPerDay)) % 86400;
    return QTime(0, 0).addSecs(seconds);
}

// In the clock's own zone. A time that a day skips (clocks going forward) falls due as much later
// as the gap is long; a time that a day repeats fires at its first occurrence (fired once per date).
QDateTime dueOn(QDate day, QTime time, const QTimeZone &zone)
{
    const QDateTime due(day, time, zone);
    if (due.isValid())
        return due;
    return QDateTime(day, QTime(0, 0), zone).addMSecs(QTime(0, 0).msecsTo(time));
}

bool onWeekday(const TvnAlarmItem &alarm, QDate date)
{
    return (alarm.WeekDays & weekDaySet(static_cast<TWeekDay>(date.dayOfWeek() - 1))) != 0; // Monday first
}

} // namespace

TvnAlarms::TvnAlarms(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { Check(); }); });
}

void TvnAlarms::Add(int actionId, const QString &actionName, TWeekDays weekDays, TTime time)
{
    m_alarms.push_back({actionId, actionName, time, weekDays});
    m_firedOn.emplace_back();
    updateTimer();
}

void TvnAlarms::Clear()
{
    m_alarms.clear();
    m_firedOn.clear();
    updateTimer();
}

void TvnAlarms::setActive(bool active)
{
    m_active = active;
    updateTimer();
}

void TvnAlarms::updateTimer()
{
    if (m_active && !m_alarms.empty())
        m_timer.start();
    else
        m_timer.stop();
}

void TvnAlarms::Check()
{
    if (m_checking)
        return;
    m_checking = true;
    const struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_checking};
    const QDateTime now = Now();
    // From the last to the first, as they were added; yesterday too, for an alarm just before
    // midnight whose tick came after it.
    for (std::size_t i = m_alarms.size(); i-- > 0;) {
        if (i >= m_alarms.size())
            continue; // a handler emptied the list
        const TvnAlarmItem alarm = m_alarms[i];
        for (const QDate day : {now.date(), now.date().addDays(-1)}) {
            const QDateTime due = dueOn(day, timeOfDay(alarm.Time), now.timeZone());
            const qint64 lateMs = due.msecsTo(now);
            if (!onWeekday(alarm, day) || lateMs < 0 || lateMs >= (GraceSeconds + 1) * qint64{1000} || m_firedOn[i] == day)
                continue;
            m_firedOn[i] = day;
            raiseEvent(OnAlarm, *this, alarm);
            break;
        }
    }
}

} // namespace quaylo
