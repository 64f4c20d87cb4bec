/*
 * Reads one day's meetings for the widget. Each call builds a new EventKit-backed repository and a
 * MeetingsApplication over it, then turns the use case's result into a ScheduleWidgetMeetings. The
 * account and hidden-calendar files are read again on every call, so changes the application makes
 * show up at the next read.
 */
#include "ScheduleWidgetController.h"

#include "ScheduleWidgetDayOffsetStore.h"

#include <EnabledCalendarAccountsStore.h>
#include <EventKitMeetRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <MeetingsApplication.h>

namespace tollis::widget {

using calendarproviders::AccountProviderEnum;
using calendarproviders::EnabledCalendarAccountsStore;
using meetings::EventKitMeetRepositoryError;
using meetings::EventKitMeetRepositoryImpl;
using meetings::HiddenCalendarsStore;
using meetings::MeetingsApplication;

ScheduleWidgetController::ScheduleWidgetController(Options options)
    : m_options(std::move(options))
{
}

ScheduleWidgetMeetings ScheduleWidgetController::getTodaysMeetings(const QDateTime &day) const
{
    if (!EnabledCalendarAccountsStore::load().contains(AccountProviderEnum::eventKit))
        return {};

    EventKitMeetRepositoryImpl::Options options;
    options.calendar = m_options.calendar;
    // The read window reaches maxOffset days either side of now, so every day the offset store can
    // select lies inside it.
    options.daysBehind = ScheduleWidgetDayOffsetStore::maxOffset;
    options.daysAhead = ScheduleWidgetDayOffsetStore::maxOffset;
    options.hiddenCalendarIdentifiers = HiddenCalendarsStore::load();
    options.now = m_options.now;
    const MeetingsApplication application(std::make_shared<EventKitMeetRepositoryImpl>(std::move(options)),
                                          m_options.calendar);

    auto read = application.fetchDailyMeets(day);
    if (read.ok())
        return {std::move(read).value(), false};
    // The error is downcast by type, and a failure of any other type gives null, so only an
    // EventKit access denial raises the flag.
    const auto *failure = read.error().as<EventKitMeetRepositoryError>();
    return {{}, failure && failure->kind == EventKitMeetRepositoryError::Kind::accessDenied};
}

} // namespace tollis::widget
