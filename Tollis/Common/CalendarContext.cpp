/*
 * Builds calendar contexts: make converts the locale's Qt first weekday into the domain's weekday
 * numbering, and current uses the system zone and the default locale.
 */
#include "CalendarContext.h"

#include <Weekday.h>

namespace tollis::app {

CalendarContext CalendarContext::make(const QTimeZone &zone, const QLocale &locale)
{
    return CalendarContext{zone, locale, meetings::Weekday::fromQt(locale.firstDayOfWeek())};
}

CalendarContext CalendarContext::current()
{
    return make(QTimeZone::systemTimeZone(), QLocale());
}

} // namespace tollis::app
