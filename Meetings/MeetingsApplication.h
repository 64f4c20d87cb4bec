#pragma once

#include "MeetDomain.h"
#include "MeetRepository.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

namespace tollis::meetings {

// The meeting use cases over one repository: a day's meetings in start
// order, and validated create, edit and delete. Synchronous: callers run
// them on a worker thread.
class MeetingsApplication
{
public:
    // `calendar`: the time zone that decides which instants share a day;
    // by default the system's zone at the time of construction.
    explicit MeetingsApplication(std::shared_ptr<MeetRepository> repository,
                                 QTimeZone calendar = QTimeZone::systemTimeZone());

    // The meetings that start on the day of `day` (in the calendar's zone),
    // earliest first; equal starts keep the repository's order.
    [[nodiscard]] MeetResult<QList<MeetEntity>> fetchDailyMeets(const QDateTime &day) const;
    // Validation first; the repository is not touched when it fails.
    [[nodiscard]] MeetResult<MeetEntity> createMeet(const MeetEntity &meet) const;
    [[nodiscard]] MeetResult<MeetEntity> editMeet(const MeetEntity &meet) const;
    // No validation.
    [[nodiscard]] MeetResult<void> deleteMeet(const MeetEntity &meet) const;

private:
    std::shared_ptr<MeetRepository> m_repository;
    QTimeZone m_calendar;
};

} // namespace tollis::meetings
