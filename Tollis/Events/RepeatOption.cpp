/*
 * Maps the form's four repeat choices to their localisation keys and to meeting recurrence
 * frequencies, and maps frequencies back; each mapping is a switch over every case.
 */
#include "RepeatOption.h"

namespace tollis::app {

using meetings::MeetRecurrenceFrequency;

QList<RepeatOption> allRepeatOptions()
{
    return {RepeatOption::Never, RepeatOption::Day, RepeatOption::Week, RepeatOption::Month};
}

const char *labelKey(RepeatOption option)
{
    switch (option) {
    case RepeatOption::Never:
        return "create-event-repeat-option-never";
    case RepeatOption::Day:
        return "create-event-repeat-option-day";
    case RepeatOption::Week:
        return "create-event-repeat-option-week";
    case RepeatOption::Month:
        return "create-event-repeat-option-month";
    }
    // An option value outside the four cases falls back to the Never label.
    return "create-event-repeat-option-never";
}

MeetRecurrenceFrequency resolvedFrequency(RepeatOption option)
{
    switch (option) {
    case RepeatOption::Never:
        return MeetRecurrenceFrequency::none;
    case RepeatOption::Day:
        return MeetRecurrenceFrequency::daily;
    case RepeatOption::Week:
        return MeetRecurrenceFrequency::weekly;
    case RepeatOption::Month:
        return MeetRecurrenceFrequency::monthly;
    }
    // The same fallback: an unknown option resolves to no recurrence.
    return MeetRecurrenceFrequency::none;
}

// The inverse of resolvedFrequency: each frequency maps back to the option that produces it, so
// repeatOptionFor(resolvedFrequency(o)) gives o for each of the four options.
RepeatOption repeatOptionFor(MeetRecurrenceFrequency frequency)
{
    switch (frequency) {
    case MeetRecurrenceFrequency::none:
        return RepeatOption::Never;
    case MeetRecurrenceFrequency::daily:
        return RepeatOption::Day;
    case MeetRecurrenceFrequency::weekly:
        return RepeatOption::Week;
    case MeetRecurrenceFrequency::monthly:
        return RepeatOption::Month;
    }
    // An unknown frequency opens as Never.
    return RepeatOption::Never;
}

} // namespace tollis::app
