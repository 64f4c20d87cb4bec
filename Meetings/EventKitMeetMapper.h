#pragma once

#include "EventKitAccountCalendarsEntity.h"
#include "EventKitStoring.h"
#include "MeetEntity.h"

#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <memory>
#include <vector>

namespace tollis::meetings {

// Between the calendar store's events, rules and sources and meetings.
class EventKitMeetMapper
{
public:
    EventKitMeetMapper() = delete;

    struct RecurrenceInfo
    {
        MeetRecurrenceFrequency frequency = MeetRecurrenceFrequency::none;
        QSet<qint64> weekdays;
        friend bool operator==(const RecurrenceInfo &, const RecurrenceInfo &) = default;
    };

    // StableIdentifier of "<event identifier>|<start in seconds since 1970>":
    // each occurrence of a series has its own, the same on every load.
    [[nodiscard]] static QUuid stableId(const platform::CalendarEvent &event);
    // The text the stable identifier is made from.
    [[nodiscard]] static QString stableIdText(const platform::CalendarEvent &event);
    // The event's identifier: its event identifier, else its UID.
    [[nodiscard]] static QString originalIdentifier(const platform::CalendarEvent &event);

    [[nodiscard]] static MeetEntity toMeetEntity(const platform::CalendarEvent &event, MeetRecurrenceFrequency frequency,
                                                 const QSet<qint64> &recurringWeekdays);
    // Adds at most one rule (none for `none`); `calendar` gives the start's
    // weekday and day of the month.
    static void applyRecurrence(MeetRecurrenceFrequency frequency, const QSet<qint64> &weekdays,
                                platform::CalendarEvent &event, const QTimeZone &calendar);
    // The repeat choice that the event's first rule reads as.
    [[nodiscard]] static RecurrenceInfo recurrenceInfo(const platform::CalendarEvent &event);
    [[nodiscard]] static QList<EventKitAccountCalendarsEntity>
    buildAccountCalendars(const std::vector<std::shared_ptr<const EventKitSourceRepresentable>> &sources);
    // The calendar's colour as "#RRGGBB"; the default meeting colour when it has none.
    [[nodiscard]] static QString colorHex(const platform::CalendarInfo &calendar);
};

} // namespace tollis::meetings
