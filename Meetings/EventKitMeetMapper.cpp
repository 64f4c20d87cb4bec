/*
 * Converts between calendar-store events and meetings through static functions with no shared
 * state. A meeting's id comes from stableIdText, which joins originalIdentifier and the start in
 * epoch seconds, so occurrences of one series differ only by their start. recurrenceInfo reads
 * just the first rule into a repeat choice, and applyRecurrence writes a choice back as one rule
 * of interval 1. buildAccountCalendars lists each account's event calendars with hex colours.
 */
#include "EventKitMeetMapper.h"

#include "CGColorHexUtil.h"
#include "EventKitSourceTypeEnum.h"
#include "StableIdentifier.h"
#include "Weekday.h"

#include <algorithm>
#include <charconv>

namespace tollis::meetings {

namespace {

// The shortest decimal text that reads back as the same double, always with
// a fractional part ("1718000000.0", "1718000000.5", "-86400.0").
QString secondsText(double seconds)
{
    char buffer[64];
    // Without a precision, fixed format gives the shortest digits that read back as the same
    // value, with no exponent.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A whole number comes out with no point, e.g. 1718000000 as "1718000000"; the suffix makes it
    // "1718000000.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString EventKitMeetMapper::originalIdentifier(const platform::CalendarEvent &event)
{
    // Only a null identifier falls back; an empty but non-null one is returned as it is.
    return event.eventIdentifier.isNull() ? event.calendarItemIdentifier : event.eventIdentifier;
}

QString EventKitMeetMapper::stableIdText(const platform::CalendarEvent &event)
{
    // Epoch milliseconds keep the fraction: a start at 1718000000500 ms gives "<id>|1718000000.5",
    // the same text in any time zone.
    const double seconds = double(event.startDate.toMSecsSinceEpoch()) / 1000.0;
    return originalIdentifier(event) + QLatin1Char('|') + secondsText(seconds);
}

QUuid EventKitMeetMapper::stableId(const platform::CalendarEvent &event)
{
    return StableIdentifier::uuid(stableIdText(event));
}

QString EventKitMeetMapper::colorHex(const platform::CalendarInfo &calendar)
{
    const std::vector<double> components = calendar.colorComponents();
    ColorComponents color;
    // With no components, color stays default-constructed and hexString is given nothing to read.
    if (!components.empty())
        color.components = QList<double>(components.begin(), components.end());
    return CGColorHexUtil::hexString(color);
}

MeetEntity EventKitMeetMapper::toMeetEntity(const platform::CalendarEvent &event, MeetRecurrenceFrequency frequency,
                                            const QSet<qint64> &recurringWeekdays)
{
    // An event with no calendar maps with an empty calendar name, identifier and component list.
    const platform::CalendarInfo calendar = event.calendar.value_or(platform::CalendarInfo{});
    // Duration is start to end in seconds, e.g. 10:00 to 11:30 gives 5400.0; an end before the
    // start gives a negative value.
    return MeetEntity{
        .metId = stableId(event),
        .metName = event.title ? *event.title : qtTrId("eventkit-meet-untitled"),
        .metDate = event.startDate.toUTC(),
        .metDescription = event.notes.value_or(QString()),
        .metDuration = double(event.startDate.msecsTo(event.endDate)) / 1000.0,
        .metColor = MeetColor{colorHex(calendar)},
        .metIsAllDay = event.isAllDay,
        .metLocation = event.location,
        .metUrl = event.url,
        .metCalendarName = calendar.title,
        .metCalendarIdentifier = calendar.identifier,
        .metRecurrenceFrequency = frequency,
        .metRecurringWeekdays = recurringWeekdays,
        .metOriginalIdentifier = originalIdentifier(event),
        .metSource = MeetSource::eventKit,
    };
}

void EventKitMeetMapper::applyRecurrence(MeetRecurrenceFrequency frequency, const QSet<qint64> &weekdays,
                                         platform::CalendarEvent &event, const QTimeZone &calendar)
{
    using platform::RecurrenceRule;
    // The date is taken in the given zone, since weekday and day of month can differ from UTC:
    // 23:30 UTC on a Monday is already Tuesday in a zone one hour or more ahead.
    const QDate start = event.startDate.toTimeZone(calendar).date();
    switch (frequency) {
    case MeetRecurrenceFrequency::none:
        return;
    case MeetRecurrenceFrequency::daily:
        event.recurrenceRules.push_back(RecurrenceRule::make(RecurrenceRule::Daily, 1, {}, {}));
        return;
    case MeetRecurrenceFrequency::weekly: {
        // Sorted, so that the same choice always writes the same rule.
        QList<qint64> days(weekdays.begin(), weekdays.end());
        std::sort(days.begin(), days.end());
        // No chosen weekdays means the start's own weekday.
        if (days.isEmpty())
            days.append(Weekday::fromQt(start.dayOfWeek()));
        std::vector<platform::RecurrenceDayOfWeek> entries;
        for (qint64 day : days)
            entries.push_back({int(day), 0});
        event.recurrenceRules.push_back(RecurrenceRule::make(RecurrenceRule::Weekly, 1, entries, {}));
        return;
    }
    case MeetRecurrenceFrequency::monthly:
        // Repeats on the start's day of month, e.g. a start on the 15th gives a rule on day 15.
        event.recurrenceRules.push_back(RecurrenceRule::make(RecurrenceRule::Monthly, 1, {}, {start.day()}));
        return;
    }
}

EventKitMeetMapper::RecurrenceInfo EventKitMeetMapper::recurrenceInfo(const platform::CalendarEvent &event)
{
    using platform::RecurrenceRule;
    if (event.recurrenceRules.empty())
        return {};
    // Only the first rule is read and its interval and end are ignored, so a rule every two weeks
    // on Monday reads as weekly on Monday.
    const RecurrenceRule &rule = event.recurrenceRules.front();
    switch (rule.frequency()) {
    case RecurrenceRule::Daily:
        return {MeetRecurrenceFrequency::daily, {}};
    case RecurrenceRule::Weekly: {
        RecurrenceInfo info{MeetRecurrenceFrequency::weekly, {}};
        for (const platform::RecurrenceDayOfWeek &day : rule.daysOfTheWeek())
            info.weekdays.insert(day.dayOfTheWeek);
        return info;
    }
    case RecurrenceRule::Monthly:
        return {MeetRecurrenceFrequency::monthly, {}};
    // Any other frequency reads as no repeat.
    default:
        return {};
    }
}

QList<EventKitAccountCalendarsEntity>
EventKitMeetMapper::buildAccountCalendars(const std::vector<std::shared_ptr<const EventKitSourceRepresentable>> &sources)
{
    QList<EventKitAccountCalendarsEntity> accounts;
    for (const auto &source : sources) {
        EventKitAccountCalendarsEntity account{source->sourceIdentifier(), source->title(),
                                               EventKitSourceTypeEnum::description(source->sourceType()), {}};
        // Sources keep their given order; each source's calendars come in the store's order, with
        // no filtering.
        for (const platform::CalendarInfo &calendar : source->calendars(EventKitEntityType::event))
            account.eacCalendars.append(EventKitCalendarInfoEntity{calendar.identifier, calendar.title, colorHex(calendar)});
        accounts.append(std::move(account));
    }
    return accounts;
}

} // namespace tollis::meetings
