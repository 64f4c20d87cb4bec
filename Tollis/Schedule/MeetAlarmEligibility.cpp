/*
 * Keeps the alarm rules, read on the worker pool, and a timer set for the soonest start among the
 * watched meetings that are eligible now. The constructor starts a reading, and each change of
 * either of the two defaults keys starts another. A generation counter lets only the newest
 * reading, or rules set directly, take effect. Applied rules re-arm the timer and emit changed
 * only when they differ; each timeout re-arms it and always emits changed.
 */
#include "MeetAlarmEligibility.h"

#include "AppClock.h"

#include <AppCreatedEventsStore.h>

#include "AlarmPreferenceStores.h"
#include "Defaults/DefaultsNotifier.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <limits>

namespace tollis::app {

using meetings::MeetEntity;

MeetAlarmEligibility::MeetAlarmEligibility(QObject *parent)
    : QObject(parent)
{
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &MeetAlarmEligibility::recheck);
    connect(platform::DefaultsNotifier::instance(), &platform::DefaultsNotifier::keyChanged, this,
            [this](const QString &key) {
                if (key == QLatin1String(AppCreatedEventsStore::key)
                    || key == QLatin1String(meetings::AlarmEnabledCalendarsStore::key))
                    readRules();
            });
    readRules();
}

bool MeetAlarmEligibility::isEligible(const MeetEntity &meet, const QDateTime &now) const
{
    return m_rules && m_rules->isAlarmEligible(meet, now);
}

void MeetAlarmEligibility::watch(const QList<MeetEntity> &meets)
{
    m_watched = meets;
    armTimer();
}

void MeetAlarmEligibility::recheck()
{
    armTimer();
    Q_EMIT changed();
}

void MeetAlarmEligibility::setRules(const MeetAlarmRules &rules)
{
    // Makes any reading still in flight stale, so it cannot overwrite the rules given here.
    ++m_generation;
    applyRules(rules);
}

QCoro::Task<> MeetAlarmEligibility::readRules()
{
    const quint64 generation = ++m_generation;
    QPointer<MeetAlarmEligibility> self(this);
    // A named future: GCC's coroutines mishandle a temporary awaited with a value.
    QFuture<MeetAlarmRules> reading = QtConcurrent::run([] { return MeetAlarmRules::read(); });
    const MeetAlarmRules rules = co_await reading;
    // The object may be gone by the time the pool finishes, and a newer reading or setRules call
    // wins over this one.
    if (!self || generation != m_generation)
        co_return;
    applyRules(rules);
}

void MeetAlarmEligibility::applyRules(const MeetAlarmRules &rules)
{
    // Compared before the assignment: the first rules ever applied always emit changed.
    const bool same = m_rules && *m_rules == rules;
    m_rules = rules;
    armTimer();
    if (!same)
        Q_EMIT changed();
}

void MeetAlarmEligibility::armTimer()
{
    // The next moment a watched meeting stops being eligible: just after
    // its start (a meeting starting exactly now still is).
    const QDateTime now = AppClock::now().toUTC();
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (const MeetEntity &meet : std::as_const(m_watched)) {
        if (isEligible(meet, now))
            soonest = std::min(soonest, now.msecsTo(meet.metDate) + 1);
    }
    if (soonest == std::numeric_limits<qint64>::max()) {
        m_startTimer.stop();
        return;
    }
    // QTimer takes an int; a far start is looked at again on the way.
    m_startTimer.start(int(std::clamp<qint64>(soonest, 1, std::numeric_limits<int>::max())));
}

} // namespace tollis::app
