#pragma once

#include "MeetColor.h"
#include "MeetRecurrenceFrequency.h"
#include "MeetSource.h"

#include <QDateTime>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tollis::meetings {

// One meeting, from the calendar folder or from the backend: the value every
// source produces and every view reads. Built with designated initialisers
// in field order; a changed meeting is a new value.
struct MeetEntity
{
    // Stable for meetings read from a source (StableIdentifier); a fresh
    // random UUID for a meeting built in the application before it is stored.
    QUuid metId = QUuid::createUuid();
    QString metName;
    // The start, as an instant (kept in UTC).
    QDateTime metDate;
    // Notes or description, plain or HTML; empty when the source has none.
    QString metDescription;
    // Length in seconds; the meeting ends at metDate + metDuration.
    double metDuration = 0.0;
    MeetColor metColor;
    bool metIsAllDay = false;
    std::optional<QString> metLocation;
    std::optional<QUrl> metUrl;
    QString metCalendarName;
    QString metCalendarIdentifier;
    MeetRecurrenceFrequency metRecurrenceFrequency = MeetRecurrenceFrequency::none;
    // Weekdays of a weekly series: 1 Sunday, 2 Monday ... 7 Saturday.
    QSet<qint64> metRecurringWeekdays;
    // The record's identifier in its own source, by which update and delete
    // find it again.
    QString metOriginalIdentifier;
    MeetSource metSource = MeetSource::eventKit;

    // metDate plus metDuration; a duration that is not a number counts as
    // none, one beyond any date as the farthest a date can move.
    [[nodiscard]] QDateTime endDate() const
    {
        const double seconds = std::isfinite(metDuration) ? std::clamp(metDuration, -1e13, 1e13) : 0.0;
        return metDate.addMSecs(qint64(std::llround(seconds * 1000.0)));
    }

    // Lists and selections treat values with the same id as one meeting.
    [[nodiscard]] const QUuid &id() const { return metId; }

    // Every field equal; a duration that is not a number equals nothing.
    friend bool operator==(const MeetEntity &, const MeetEntity &) = default;
};

} // namespace tollis::meetings

Q_DECLARE_METATYPE(tollis::meetings::MeetEntity)
