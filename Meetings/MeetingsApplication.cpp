/*
 * Runs the meeting use cases over one repository. Creating and editing pass MeetDomain::validate
 * first, and deleting goes straight through. The daily view fetches every meeting and filters
 * locally by calendar day in the configured time zone.
 */
#include "MeetingsApplication.h"

#include <algorithm>

namespace tollis::meetings {

// An invalid zone falls back to the system zone, so m_calendar is always usable.
MeetingsApplication::MeetingsApplication(std::shared_ptr<MeetRepository> repository, QTimeZone calendar)
    : m_repository(std::move(repository))
    , m_calendar(calendar.isValid() ? std::move(calendar) : QTimeZone::systemTimeZone())
{
}

MeetResult<QList<MeetEntity>> MeetingsApplication::fetchDailyMeets(const QDateTime &day) const
{
    auto all = m_repository->fetchAllMeets();
    if (!all.ok())
        return all.error();
    // The day is read in the calendar zone. For example, 23:30 UTC on 3 March in a UTC+2 zone is
    // 01:30 on 4 March, so meetings on 4 March are listed.
    const QDate wanted = day.toTimeZone(m_calendar).date();
    // The instants of that day, so that each meeting is compared, not
    // converted (a day that has no start in the zone, skipped whole, is
    // compared by date).
    const QDateTime first = wanted.startOfDay(m_calendar);
    const QDateTime next = wanted.addDays(1).startOfDay(m_calendar);
    const bool bounded = first.isValid() && next.isValid();
    auto onThatDay = [&](const QDateTime &moment) {
        // Meetings without a valid start are never listed.
        if (!moment.isValid())
            return false;
        if (bounded)
            return first <= moment && moment < next;
        return moment.toTimeZone(m_calendar).date() == wanted;
    };
    QList<MeetEntity> selected;
    for (const MeetEntity &meet : std::as_const(all.value())) {
        if (onThatDay(meet.metDate))
            selected.append(meet);
    }
    // A stable sort keeps the repository's order among meetings with the same start.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const MeetEntity &a, const MeetEntity &b) { return a.metDate < b.metDate; });
    return selected;
}

MeetResult<MeetEntity> MeetingsApplication::createMeet(const MeetEntity &meet) const
{
    if (const auto invalid = MeetDomain::validate(meet))
        return MeetError(*invalid);
    return m_repository->create(meet);
}

MeetResult<MeetEntity> MeetingsApplication::editMeet(const MeetEntity &meet) const
{
    if (const auto invalid = MeetDomain::validate(meet))
        return MeetError(*invalid);
    return m_repository->update(meet);
}

// Deletion is not validated; the repository finds the record by its original identifier.
MeetResult<void> MeetingsApplication::deleteMeet(const MeetEntity &meet) const
{
    return m_repository->delete_(meet);
}

} // namespace tollis::meetings
