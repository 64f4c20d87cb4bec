#include "ScheduleTimelineProvider.h"

#include "ScheduleWidgetDayOffsetStore.h"

namespace tollis::widget {

ScheduleTimelineProvider::ScheduleTimelineProvider()
    : ScheduleTimelineProvider(Options{})
{
}

ScheduleTimelineProvider::ScheduleTimelineProvider(Options options)
    : m_options(std::move(options))
    , m_controller(ScheduleWidgetController::Options{m_options.calendar, m_options.now})
{
}

QDateTime ScheduleTimelineProvider::currentMoment() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

QDateTime ScheduleTimelineProvider::displayDate(const QDateTime &now, qint64 dayOffset, const QTimeZone &calendar)
{
    // Far beyond any calendar's years (about 270,000 of them) Qt's date
    // arithmetic overflows instead of failing: such a day cannot be computed.
    constexpr qint64 computableDays = 100'000'000;
    if (dayOffset > computableDays || dayOffset < -computableDays)
        return now;
    const QDateTime moved = now.toTimeZone(calendar).addDays(dayOffset);
    return moved.isValid() ? moved : now;
}

ScheduleWidgetEntry ScheduleTimelineProvider::placeholder() const
{
    return {currentMoment(), {}, false, 0};
}

ScheduleWidgetEntry ScheduleTimelineProvider::snapshot() const
{
    // The offset is read once, so the date and the offset the entry carries
    // always belong together even when a step writes in between.
    const qint64 dayOffset = ScheduleWidgetDayOffsetStore::load();
    const QDateTime date = displayDate(currentMoment(), dayOffset, m_options.calendar);
    ScheduleWidgetMeetings read = m_controller.getTodaysMeetings(date);
    return {date, std::move(read.meetings), read.hasAccessError, dayOffset};
}

ScheduleTimelineProvider::Timeline ScheduleTimelineProvider::timeline() const
{
    ScheduleWidgetEntry entry = snapshot();
    const QDateTime finished = currentMoment();
    const QDateTime reload = finished.addSecs(reloadIntervalSeconds);
    return {std::move(entry), reload.isValid() ? reload : finished};
}

} // namespace tollis::widget
