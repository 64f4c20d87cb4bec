/*
 * Drives one day-timeline card. The frame height selects the compact layout through
 * DailyEventCardFormat. The alarm state is reread by a coroutine on completion, on a
 * meeting-identity change, on a detail toggle and on the alarm-schedule notification. Each read
 * takes a new generation number and runs MeetAlarmUtil::isAlarmSet off the main thread. On
 * resumption, a QPointer guard and a generation check keep a destroyed card or a superseded read
 * from writing state.
 */
#include "DailyEventCardController.h"

#include "DailyEventCardFormat.h"

#include <MeetAlarmUtil.h>

#include "Notifications/NotificationCenter.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using meetings::MeetEntity;
using platform::NotificationCenter;

DailyEventCardController::DailyEventCardController(QObject *parent)
    : MeetDetailPopoverController(parent)
{
    connect(this, &MeetDetailPopoverController::isShowingDetailChanged, this,
            &DailyEventCardController::refreshAlarmState);
    NotificationCenter::instance()->observe(NotificationCenter::alarmScheduleDidChange, this,
                                            [this](const QVariant &) { refreshAlarmState(); });
}

void DailyEventCardController::setFrameHeight(double height)
{
    // Exact comparison, so only a real change emits frameHeightChanged.
    if (height == m_frameHeight)
        return;
    m_frameHeight = height;
    Q_EMIT frameHeightChanged();
}

bool DailyEventCardController::isCompact() const
{
    return DailyEventCardFormat::isCompact(m_frameHeight);
}

QString DailyEventCardController::alarmSymbol() const
{
    return m_isAlarmSet ? QStringLiteral("alarm.fill") : QStringLiteral("alarm");
}

bool DailyEventCardController::showsCompactTime() const
{
    return !DailyEventCardFormat::isFifteenMinutes(meet());
}

void DailyEventCardController::componentComplete()
{
    m_isComplete = true;
    // classBegin clears m_isComplete so no read starts during QML construction; the first read
    // starts here, once bindings have set the meeting.
    refreshAlarmState();
}

void DailyEventCardController::meetIdentityChanged()
{
    // Another meeting's state is not this one's.
    if (m_isAlarmSet) {
        // Cleared at once, so the previous meeting's armed icon does not show while the new read
        // runs.
        m_isAlarmSet = false;
        Q_EMIT isAlarmSetChanged();
    }
    if (m_isComplete)
        refreshAlarmState();
}

void DailyEventCardController::refreshAlarmState()
{
    // The returned task is dropped; the coroutine carries on and reports through
    // isAlarmSetChanged.
    readAlarmState();
}

QCoro::Task<> DailyEventCardController::readAlarmState()
{
    // If read 3 finishes after read 4 has started, m_generation is 4 and read 3's result is
    // dropped.
    const quint64 generation = ++m_generation;
    const MeetEntity meet = this->meet();
    QPointer<DailyEventCardController> self(this);
    ++m_readsRunning;
    // A named future: GCC's coroutines mishandle a temporary awaited with a value.
    QFuture<bool> reading = QtConcurrent::run([meet] { return MeetAlarmUtil::isAlarmSet(meet); });
    const bool armed = co_await reading;
    // A destroyed card returns before any member is touched.
    if (!self)
        co_return;
    // The counter drops before the staleness check, so isReadingAlarm also falls for a superseded
    // read.
    --m_readsRunning;
    if (generation != m_generation || armed == m_isAlarmSet)
        co_return;
    m_isAlarmSet = armed;
    Q_EMIT isAlarmSetChanged();
}

} // namespace tollis::app
