#pragma once

#include "core/DateTime.h"
#include "profile/PriceLists.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace quaylo {

struct TvnAlarmItem
{
    int ActionId = 0;
    QString ActionName;
    TTime Time = 0;
    TWeekDays WeekDays = 0;
};

// Fires each alarm once at its time of day on its weekdays. A tick late by a stall (up to
// GraceSeconds) still fires it; it never fires twice for one day.
class TvnAlarms : public QObject
{
public:
    explicit TvnAlarms(QObject *parent = nullptr);

    // The wall clock, local time; tests set their own.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    int GraceSeconds = 60;
    // 500 ms in service.
    QTimer &Timer() { return m_timer; }

    std::function<void(TvnAlarms &sender, const TvnAlarmItem &alarm)> OnAlarm;

    void Add(int actionId, const QString &actionName, TWeekDays weekDays, TTime time);
    void Clear();
    const std::vector<TvnAlarmItem> &Alarms() const { return m_alarms; }
    bool Active() const { return m_active; }
    void setActive(bool active);

    // One tick.
    void Check();

private:
    void updateTimer();

    std::vector<TvnAlarmItem> m_alarms;
    std::vector<QDate> m_firedOn; // per alarm: the day it last fired for
    QTimer m_timer;
    bool m_active = false;
    bool m_checking = false;
};

} // namespace quaylo
