#include "MeetingsApplication.h"

#include <algorithm>

namespace tollis::meetings {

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
    const QDate wanted = day.toTimeZone(m_calendar).date();
    QList<MeetEntity> selected;
    for (MeetEntity &meet : std::move(all).value()) {
        if (meet.metDate.isValid() && meet.metDate.toTimeZone(m_calendar).date() == wanted)
            selected.append(std::move(meet));
    }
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

MeetResult<void> MeetingsApplication::deleteMeet(const MeetEntity &meet) const
{
    return m_repository->delete_(meet);
}

} // namespace tollis::meetings
