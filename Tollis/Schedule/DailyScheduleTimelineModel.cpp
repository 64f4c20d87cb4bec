/*
 * A list model of the selected day's meeting cards for the timeline, together with the grid's hour
 * labels, the current-time line and a keyboard-chosen start slot. Each setter for meetings, hours,
 * day or zone only schedules a rebuild, so changes made in one pass of the event loop produce a
 * single rebuild. The rebuild lays out the meetings, builds one row per placed card, then
 * refreshes the labels and the current time. A clock timer is re-armed on every current-time
 * update, and alarm-eligibility changes patch only the alarm icon role.
 */
#include "DailyScheduleTimelineModel.h"

#include "AppClock.h"
#include "DailyEventCardFormat.h"
#include "DateFormat.h"
#include "MeetListVariant.h"

#include <QLoggingCategory>

#include <algorithm>

namespace tollis::app {

using meetings::MeetEntity;

namespace {
// Used only to warn about unknown custom roles asked for in data().
Q_LOGGING_CATEGORY(lcTimeline, "tollis.schedule.timeline")
}

DailyScheduleTimelineModel::DailyScheduleTimelineModel(QObject *parent)
    : KeyedRowsListModel(parent)
    , m_selectedDate(AppClock::now())
{
    // With a zero interval and a single shot, several setters called in a row collapse into one
    // rebuild once control returns to the event loop.
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &DailyScheduleTimelineModel::rebuild);
    m_clockTimer.setSingleShot(true);
    // armClockTimer() restarts this timer on every updateCurrentTime(), so it never needs to
    // repeat.
    connect(&m_clockTimer, &QTimer::timeout, this, &DailyScheduleTimelineModel::updateCurrentTime);
    // A wake from suspend across midnight: the timer would be late by the sleep.
    connect(&m_dayWatcher, &DayChangeWatcher::dayChanged, this, &DailyScheduleTimelineModel::updateCurrentTime);
    // Eligibility changes touch only the alarm icon of existing rows; no new layout is built.
    connect(&m_eligibility, &MeetAlarmEligibility::changed, this, &DailyScheduleTimelineModel::updateAlarmIcons);
    // Builds the labels and arms the clock timer right away, even before any meetings are set.
    rebuild();
}

int DailyScheduleTimelineModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DailyScheduleTimelineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const MeetEntity &meet = row.placed.meet;
    switch (Role(role)) {
    case MeetRole:
        return QVariant::fromValue(meet);
    case MetIdRole:
        return meet.metId.toString(QUuid::WithoutBraces);
    case ColumnRole:
        return int(row.placed.column);
    case CardXRole:
        // X and width are not stored in the row but computed at read time from the current lane
        // width. That is why setLaneWidth() can skip a rebuild.
        return cardFrame(index.row()).x();
    case CardYRole:
        return row.y;
    case CardWidthRole:
        return cardFrame(index.row()).width();
    case CardHeightRole:
        return row.height;
    case TitleRole:
        return meet.metName;
    case CompactStartTextRole:
        return row.compactStartText;
    case TimeRangeTextRole:
        return row.timeRangeText;
    case IsFifteenMinutesRole:
        return DailyEventCardFormat::isFifteenMinutes(meet);
    case ShowsAlarmIconRole:
        return row.showsAlarmIcon;
    }
    // Roles below Qt::UserRole, such as the display role, return an empty value without a warning.
    if (role >= Qt::UserRole)
        qCWarning(lcTimeline) << "unknown role" << role << roleNames().value(role);
    return {};
}

QHash<int, QByteArray> DailyScheduleTimelineModel::roleNames() const
{
    return {
        {MeetRole, "meet"},
        {MetIdRole, "metId"},
        {ColumnRole, "column"},
        {CardXRole, "cardX"},
        {CardYRole, "cardY"},
        {CardWidthRole, "cardWidth"},
        {CardHeightRole, "cardHeight"},
        {TitleRole, "title"},
        {CompactStartTextRole, "compactStartText"},
        {TimeRangeTextRole, "timeRangeText"},
        {IsFifteenMinutesRole, "isFifteenMinutes"},
        {ShowsAlarmIconRole, "showsAlarmIcon"},
    };
}

void DailyScheduleTimelineModel::setMeets(const QList<MeetEntity> &meets)
{
    // Setting an equal list again causes no signal and no rebuild.
    if (meets == m_meets)
        return;
    m_meets = meets;
    Q_EMIT meetsChanged();
    scheduleRebuild();
}

QVariant DailyScheduleTimelineModel::meetsVariant() const
{
    return MeetListVariant::fromMeets(m_meets);
}

void DailyScheduleTimelineModel::setMeetsVariant(const QVariant &meets)
{
    // A value that is not a meeting list is ignored, and the current meetings stay.
    if (const auto list = MeetListVariant::meets(meets))
        setMeets(*list);
}

void DailyScheduleTimelineModel::setStartHour(int hour)
{
    if (hour == m_geometry.startHour)
        return;
    m_geometry.startHour = hour;
    Q_EMIT hoursChanged();
    scheduleRebuild();
}

void DailyScheduleTimelineModel::setEndHour(int hour)
{
    if (hour == m_geometry.endHour)
        return;
    m_geometry.endHour = hour;
    Q_EMIT hoursChanged();
    scheduleRebuild();
}

void DailyScheduleTimelineModel::setSelectedDate(const QDateTime &date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
    scheduleRebuild();
}

void DailyScheduleTimelineModel::setTimeZone(const QTimeZone &zone)
{
    if (zone == m_geometry.timeZone)
        return;
    m_geometry.timeZone = zone;
    // Unlike the other setters, this one has no change signal; only the rebuild follows.
    scheduleRebuild();
}

void DailyScheduleTimelineModel::setLaneWidth(double width)
{
    // Adding 1 to both sides makes the relative comparison work for widths at or near zero.
    if (qFuzzyCompare(width + 1, m_laneWidth + 1))
        return;
    m_laneWidth = width;
    Q_EMIT laneWidthChanged();
    // Skipped when there are no rows, because index(-1) would be invalid.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {CardXRole, CardWidthRole});
}

QRectF DailyScheduleTimelineModel::cardFrame(int row) const
{
    // An out-of-range row gets an empty rectangle.
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &card = m_rows[row];
    // Horizontal placement comes from the current lane width. Y and height were fixed at rebuild
    // time.
    const QRectF frame = m_geometry.cardFrame(card.placed, m_laneWidth);
    return {frame.x(), card.y, frame.width(), card.height};
}

void DailyScheduleTimelineModel::scheduleRebuild()
{
    // Restarting an active timer only pushes it back, so a pending rebuild still runs once.
    m_rebuildTimer.start();
}

void DailyScheduleTimelineModel::rebuildNow()
{
    // Rebuilds only when one is pending; otherwise the rows are already current.
    if (m_rebuildTimer.isActive()) {
        m_rebuildTimer.stop();
        rebuild();
    }
}

QList<DailyScheduleTimelineModel::Row> DailyScheduleTimelineModel::buildRows() const
{
    const QList<LayoutedMeet> placed = DailyScheduleLayoutUtil::layoutedMeets(m_meets);
    // One instant in UTC for every row, so all alarm icons are judged against the same time.
    const QDateTime now = AppClock::now().toUTC();
    QList<Row> rows;
    rows.reserve(placed.size());
    for (const LayoutedMeet &card : placed) {
        // A lane width of 0 is passed because only the vertical extent is stored here.
        const QRectF frame = m_geometry.cardFrame(card, 0);
        rows.append(Row{
            .placed = card,
            .y = frame.y(),
            .height = frame.height(),
            .compactStartText = DailyEventCardFormat::compactStartText(card.meet, m_geometry.timeZone),
            .timeRangeText = DailyEventCardFormat::timeRangeText(card.meet, m_geometry.timeZone),
            .showsAlarmIcon = m_eligibility.isEligible(card.meet, now),
        });
    }
    return rows;
}

void DailyScheduleTimelineModel::rebuild()
{
    const QList<Row> next = buildRows();
    replaceRows(m_rows, next);
    // Watched after the rows are replaced, so later eligibility changes apply to these meetings.
    m_eligibility.watch(m_meets);

    QStringList labels;
    for (int hour : m_geometry.hours()) {
        // An hour no day has (stored by hand) is shown as its number.
        const QTime time(hour, 0);
        // QTime is invalid outside 0–23, so an hour of 25 shows the locale's "25".
        labels.append(time.isValid() ? DateFormat::hour(time) : QLocale().toString(hour));
    }
    // Other hours or another day change the chosen time's text too.
    m_keyboardSlotMinutes = std::min(m_keyboardSlotMinutes, m_geometry.lastSnappedMinutes());
    m_hourLabels = labels;
    Q_EMIT gridChanged();
    Q_EMIT hourLabelTopsChanged();
    Q_EMIT keyboardSlotChanged();
    // This also re-arms the clock timer and emits the current-time signals if anything changed.
    updateCurrentTime();
    Q_EMIT rebuilt();
}

void DailyScheduleTimelineModel::updateAlarmIcons()
{
    const QDateTime now = AppClock::now().toUTC();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const bool shows = m_eligibility.isEligible(m_rows[i].placed.meet, now);
        if (shows == m_rows[i].showsAlarmIcon)
            continue;
        m_rows[i].showsAlarmIcon = shows;
        Q_EMIT dataChanged(index(int(i)), index(int(i)), {ShowsAlarmIconRole});
    }
}

void DailyScheduleTimelineModel::updateCurrentTime()
{
    const QDateTime now = AppClock::now();
    const QTimeZone &zone = m_geometry.timeZone;
    // Both days are compared in the timeline's zone. An invalid selected date is never today.
    const bool today = m_selectedDate.isValid() && m_selectedDate.toTimeZone(zone).date() == now.toTimeZone(zone).date();
    // The geometry may return no offset; in that case no text is shown either.
    const std::optional<double> y = today ? m_geometry.currentTimeOffset(now) : std::nullopt;
    const QString text = y ? DateFormat::hourMinuteWithoutDayPeriod(now.toTimeZone(zone).time()) : QString();
    // Compared against the old values before they are overwritten.
    const bool changed = today != m_isToday || y != m_currentTimeY || text != m_currentTimeText;
    m_isToday = today;
    m_currentTimeY = y;
    m_currentTimeText = text;
    armClockTimer();
    if (changed) {
        Q_EMIT currentTimeChanged();
        // The label tops depend on the current-time offset, so they move with it.
        Q_EMIT hourLabelTopsChanged();
    }
}

void DailyScheduleTimelineModel::setHourLabelHeight(double height)
{
    if (height == m_hourLabelHeight)
        return;
    m_hourLabelHeight = height;
    Q_EMIT hourLabelTopsChanged();
}

void DailyScheduleTimelineModel::setCurrentTimeCapsuleHeight(double height)
{
    if (height == m_currentTimeCapsuleHeight)
        return;
    m_currentTimeCapsuleHeight = height;
    Q_EMIT hourLabelTopsChanged();
}

QList<double> DailyScheduleTimelineModel::hourLabelTops() const
{
    QList<double> tops;
    // Each top takes the label height, the current-time offset and the capsule height. Any of the
    // three changing emits hourLabelTopsChanged.
    for (int i = 0; i < m_hourLabels.size(); ++i)
        tops.append(DailyScheduleGeometry::hourLabelTop(i, m_hourLabelHeight, m_currentTimeY, m_currentTimeCapsuleHeight));
    return tops;
}

void DailyScheduleTimelineModel::armClockTimer()
{
    const QDateTime now = AppClock::now();
    if (m_isToday) {
        // At the next whole minute, so the line never lags the clock.
        const QDateTime nextMinute = now.addSecs(60).addMSecs(-(now.time().second() * 1000 + now.time().msec()));
        m_clockTimer.start(int(std::clamp<qint64>(now.msecsTo(nextMinute), 1, 60000)));
    } else {
        // Another day: only the day changing can make it today.
        m_clockTimer.start(int(std::min<qint64>(AppClock::msecsUntilNextMidnight(), 24LL * 3600 * 1000)));
    }
}

QDateTime DailyScheduleTimelineModel::startDateForY(double y) const
{
    // The geometry maps the offset to a time within the selected day.
    return m_geometry.startDate(y, m_selectedDate);
}

void DailyScheduleTimelineModel::requestCreate(double y)
{
    Q_EMIT createRequested(startDateForY(y));
}

double DailyScheduleTimelineModel::keyboardSlotY() const
{
    // The slot is held in minutes from the grid's top and converted to an offset for the view.
    return DailyScheduleGeometry::offset(m_keyboardSlotMinutes);
}

QString DailyScheduleTimelineModel::keyboardSlotText() const
{
    return DateFormat::hourMinute(startDateForY(keyboardSlotY()).toTimeZone(m_geometry.timeZone).time());
}

void DailyScheduleTimelineModel::moveKeyboardSlot(int quarters)
{
    // Steps by whole snap intervals and is held within [0, lastSnappedMinutes()].
    const int moved = std::clamp(m_keyboardSlotMinutes + quarters * DailyScheduleGeometry::snapMinutes, 0,
                                 m_geometry.lastSnappedMinutes());
    // At either bound, a further step emits nothing.
    if (moved == m_keyboardSlotMinutes)
        return;
    m_keyboardSlotMinutes = moved;
    Q_EMIT keyboardSlotChanged();
}

void DailyScheduleTimelineModel::requestCreateAtKeyboardSlot()
{
    Q_EMIT createRequested(startDateForY(keyboardSlotY()));
}

} // namespace tollis::app
