#pragma once

#include <MeetEntity.h>
#include <MeetResult.h>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tollis::app {

// Every write of the calendars tab, for the whole process: the hidden
// calendars, the calendars whose meetings may have alarms, and the default
// calendar for new events. Writes run off the main thread, one at a time
// in the order asked, and each reads the stored value, changes the one
// calendar it is about and stores it back: a pane never writes its own,
// possibly stale, copy of a set. Each write's future gives the stored set
// afterwards, and every living pane hears it through the signals.
//
// Hiding a calendar also starts its deactivation, which outlives the pane
// that asked: after a delay (one second), if the calendar is still allowed
// alarms, it leaves the alarm-enabled set and the alarms of its meetings
// from one day back to fourteen days ahead are cancelled.
class CalendarVisibilityWriter : public QObject
{
    Q_OBJECT

public:
    using MeetFetch = std::function<meetings::MeetResult<QList<meetings::MeetEntity>>()>;

    // The process's writer, made on first use on the main thread.
    [[nodiscard]] static CalendarVisibilityWriter *instance();

    // Shows or hides a calendar: the hidden set is stored (which posts
    // hiddenCalendarsDidChange) and every widget timeline is reloaded, also
    // when the set did not change. Hiding starts a deactivation.
    QFuture<QSet<QString>> setCalendarShown(const QString &calendarId, bool shown);
    // Allows or forbids alarms for a calendar's meetings; nothing else.
    QFuture<QSet<QString>> setAlarmEnabled(const QString &calendarId, bool enabled);
    // Stores the default calendar; none removes it.
    QFuture<void> setDefaultCalendar(const std::optional<QString> &calendarId);
    // Runs `work` in turn with the writes (reads that must see them).
    template<typename Work>
    auto inTurn(Work &&work)
    {
        return QtConcurrent::run(&m_writes, std::forward<Work>(work));
    }

    [[nodiscard]] int pendingDeactivations() const { return m_pendingDeactivations; }

    // Tests shorten the delay and count the meetings fetched.
    void setDeactivationDelay(std::chrono::milliseconds delay) { m_deactivationDelay = delay; }
    [[nodiscard]] std::chrono::milliseconds deactivationDelay() const { return m_deactivationDelay; }
    void setMeetFetch(MeetFetch fetch) { m_fetchMeets = std::move(fetch); }

Q_SIGNALS:
    void hiddenCalendarsChanged(const QSet<QString> &hidden);
    void alarmEnabledCalendarsChanged(const QSet<QString> &alarmEnabled);
    // A deactivation ended; how many meetings' alarms it cancelled.
    void deactivationFinished(const QString &calendarId, int cancelledAlarms);
    void pendingDeactivationsChanged();

private:
    explicit CalendarVisibilityWriter(QObject *parent = nullptr);

    void startDeactivation(const QString &calendarId);
    QCoro::Task<> deactivate(QString calendarId);

    QThreadPool m_writes;
    std::chrono::milliseconds m_deactivationDelay{1000};
    MeetFetch m_fetchMeets;
    int m_pendingDeactivations = 0;
};

} // namespace tollis::app
