/*
 * Serialises every calendars-tab write on a one-thread pool, so each read-change-store step runs
 * alone and in the order asked. It reports the stored result through a future and, in the writer's
 * own context, through its signals. Hiding a calendar also starts a timed deactivation coroutine.
 * After the delay, that coroutine drops the calendar from the alarm set in the same turn order and
 * cancels the matching meetings' alarms on a worker thread.
 */
#include "CalendarVisibilityWriter.h"

#include "DefaultCalendarStore.h"
#include "MeetAlarmUtil.h"

#include <AlarmPreferenceStores.h>
#include <EventKitMeetRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

namespace tollis::app {

using meetings::AlarmEnabledCalendarsStore;
using meetings::HiddenCalendarsStore;

namespace {

Q_LOGGING_CATEGORY(lcWriter, "tollis.settings.calendars")

meetings::MeetResult<QList<meetings::MeetEntity>> fetchWindowWithNothingHidden()
{
    // One day back to fourteen ahead, every calendar, the one just hidden too.
    return meetings::EventKitMeetRepositoryImpl().fetchAllMeets();
}

} // namespace

CalendarVisibilityWriter *CalendarVisibilityWriter::instance()
{
    // A QPointer, so a writer destroyed with the application is made anew on the next call; the
    // application object owns each one made.
    static QPointer<CalendarVisibilityWriter> writer;
    if (!writer)
        writer = new CalendarVisibilityWriter(QCoreApplication::instance());
    return writer;
}

CalendarVisibilityWriter::CalendarVisibilityWriter(QObject *parent)
    : QObject(parent)
    , m_fetchMeets(&fetchWindowWithNothingHidden)
{
    // With one thread, the pool runs each queued job alone, first queued first run.
    m_writes.setMaxThreadCount(1);
}

QFuture<QSet<QString>> CalendarVisibilityWriter::setCalendarShown(const QString &calendarId, bool shown)
{
    QFuture<QSet<QString>> writing = inTurn([calendarId, shown] {
        QSet<QString> hidden = HiddenCalendarsStore::load();
        if (shown)
            hidden.remove(calendarId);
        else
            hidden.insert(calendarId);
        const bool stored = HiddenCalendarsStore::save(hidden);
        // Reloaded whether or not the save succeeded.
        platform::WidgetCenter::reloadAllTimelines();
        // What the file holds: the earlier set when the write failed.
        return stored ? hidden : HiddenCalendarsStore::load();
    });
    // The continuation runs in the writer's context, so the signal is emitted on the writer's
    // thread once the write ends.
    writing.then(this, [this](const QSet<QString> &hidden) { Q_EMIT hiddenCalendarsChanged(hidden); });
    // Every hide starts a deactivation, also for a calendar that is already hidden.
    if (!shown)
        startDeactivation(calendarId);
    return writing;
}

QFuture<QSet<QString>> CalendarVisibilityWriter::setAlarmEnabled(const QString &calendarId, bool enabled)
{
    QFuture<QSet<QString>> writing = inTurn([calendarId, enabled] {
        if (enabled)
            AlarmEnabledCalendarsStore::insert(calendarId);
        else
            AlarmEnabledCalendarsStore::remove(calendarId);
        return AlarmEnabledCalendarsStore::load();
    });
    writing.then(this, [this](const QSet<QString> &stored) { Q_EMIT alarmEnabledCalendarsChanged(stored); });
    return writing;
}

QFuture<void> CalendarVisibilityWriter::setDefaultCalendar(const std::optional<QString> &calendarId)
{
    return inTurn([calendarId] { DefaultCalendarStore::save(calendarId); });
}

void CalendarVisibilityWriter::startDeactivation(const QString &calendarId)
{
    // Counted before the coroutine starts, so pendingDeactivations includes it from the moment
    // setCalendarShown returns.
    ++m_pendingDeactivations;
    Q_EMIT pendingDeactivationsChanged();
    deactivate(calendarId);
}

QCoro::Task<> CalendarVisibilityWriter::deactivate(QString calendarId)
{
    // Every hiding starts its own deactivation; none is ever cancelled.
    // Precise: a coarse timer may end a little early.
    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    wait.start(m_deactivationDelay);
    co_await wait;

    // Still allowed alarms (by the stored set, so an alarm switch turned
    // off meanwhile counts)? Then no longer.
    QFuture<std::optional<QSet<QString>>> leaving = inTurn([calendarId]() -> std::optional<QSet<QString>> {
        // When the remove reports false, the coroutine emits nothing and cancels no alarm.
        if (!AlarmEnabledCalendarsStore::remove(calendarId))
            return std::nullopt;
        return AlarmEnabledCalendarsStore::load();
    });
    const std::optional<QSet<QString>> enabled = co_await leaving;
    int cancelled = 0;
    if (enabled) {
        Q_EMIT alarmEnabledCalendarsChanged(*enabled);
        // The fetch is copied into the job, so a later setMeetFetch does not change a running
        // deactivation; an empty fetch counts as no meetings.
        QFuture<int> cancelling = QtConcurrent::run([calendarId, fetch = m_fetchMeets] {
            const auto meets = fetch ? fetch() : meetings::MeetResult<QList<meetings::MeetEntity>>(QList<meetings::MeetEntity>{});
            if (!meets.ok()) {
                qCInfo(lcWriter) << "no meetings read for the deactivation of" << calendarId << "; no alarm cancelled";
                return 0;
            }
            int count = 0;
            // Only this calendar's meetings count, and each cancelled one adds one to the reported
            // number.
            for (const meetings::MeetEntity &meet : meets.value()) {
                if (meet.metCalendarIdentifier != calendarId)
                    continue;
                MeetAlarmUtil::cancelAlarm(meet);
                ++count;
            }
            return count;
        });
        cancelled = co_await cancelling;
    }
    // Reached on every path, so each started deactivation is counted off exactly once.
    --m_pendingDeactivations;
    Q_EMIT deactivationFinished(calendarId, cancelled);
    Q_EMIT pendingDeactivationsChanged();
}

} // namespace tollis::app
