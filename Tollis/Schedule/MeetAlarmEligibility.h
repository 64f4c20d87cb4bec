#pragma once

#include <MeetAlarmRules.h>
#include <MeetEntity.h>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

namespace tollis::app {

// Which of the shown meetings may get an alarm now, for the schedule's
// views (the cards' alarm icons, the navigator's day switch). The settings
// behind the rules are read on the worker pool once, and again whenever
// they change in this process, never per meeting; the time part is judged
// against AppClock when asked, and `changed` is emitted when a watched
// meeting starts (and so stops being eligible) or the settings change.
// Until the first reading arrives no meeting counts as eligible. Main
// thread.
class MeetAlarmEligibility final : public QObject
{
    Q_OBJECT

public:
    explicit MeetAlarmEligibility(QObject *parent = nullptr);

    [[nodiscard]] bool isEligible(const meetings::MeetEntity &meet, const QDateTime &now) const;
    [[nodiscard]] bool hasRules() const { return m_rules.has_value(); }

    // The meetings whose start is to be watched; replaces the last list.
    void watch(const QList<meetings::MeetEntity> &meets);

    // Judges the watched meetings again against the clock (the timer's
    // action; tests call it after moving the clock).
    void recheck();

    // For a benchmark and tests: rules given instead of read.
    void setRules(const MeetAlarmRules &rules);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> readRules();
    void applyRules(const MeetAlarmRules &rules);
    void armTimer();

    std::optional<MeetAlarmRules> m_rules;
    QList<meetings::MeetEntity> m_watched;
    QTimer m_startTimer;
    quint64 m_generation = 0;
};

} // namespace tollis::app
