/*
 * Loads one day's meetings for the enabled accounts. getEnabledAccounts filters the registry, and
 * requestAccessIfNeeded asks for calendar access only when a calendar-folder account is present.
 * loadEvents builds one calendar-folder repository per such account, joins them in a composite and
 * fetches the day through MeetingsApplication. loadApplication builds the registry application
 * over a database, made by CalendarProviderDatabase::make unless a maker is passed. Failures at
 * each step become an empty list, false or nullopt, never an error value.
 */
#include "DailyEventsController.h"

#include <CalendarProviderDatabase.h>
#include <CompositeMeetRepositoryImpl.h>
#include <EventKitMeetRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <MeetingsApplication.h>

namespace tollis::app {

using calendarproviders::AccountProviderEnum;
using calendarproviders::CalendarProviderDatabase;
using calendarproviders::CalendarProviderEntityList;
using calendarproviders::CalendarProviderRegistryApplication;
using calendarproviders::ResultEntity;

DailyEventsController::DailyEventsController(CalendarProviderRegistryApplication calendarProviderApplication,
                                             QTimeZone calendar)
    : m_application(std::move(calendarProviderApplication))
    , m_calendar(std::move(calendar))
{
}

CalendarProviderEntityList DailyEventsController::getEnabledAccounts() const
{
    CalendarProviderEntityList enabled;
    // A registry read that fails or holds another type becomes an empty list, so no account counts
    // as enabled.
    for (const auto &account : m_application.getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList{})) {
        if (account.capIsEnabled)
            enabled.append(account);
    }
    return enabled;
}

bool DailyEventsController::requestAccessIfNeeded(const CalendarProviderEntityList &accounts) const
{
    const bool needsCalendar = std::any_of(accounts.begin(), accounts.end(), [](const auto &account) {
        return account.capProvider == AccountProviderEnum::eventKit;
    });
    // Without a calendar-folder account this returns true with no prompt; otherwise the access
    // request's result decides.
    return !needsCalendar || m_application.requestAccess(AccountProviderEnum::eventKit).result;
}

QList<meetings::MeetEntity> DailyEventsController::loadEvents(const QDateTime &date,
                                                              const CalendarProviderEntityList &accounts) const
{
    QList<std::shared_ptr<meetings::MeetRepository>> repositories;
    for (const auto &account : accounts) {
        // Accounts of other providers add no repository.
        if (account.capProvider != AccountProviderEnum::eventKit)
            continue;
        // The window is the selected day itself, so any day the navigator
        // reaches is read whole (not only a fortnight around today).
        meetings::EventKitMeetRepositoryImpl::Options options;
        options.calendar = m_calendar;
        options.daysBehind = 0;
        options.daysAhead = 1;
        // Hidden calendars are read again on each load, so a change there shows on the next load.
        options.hiddenCalendarIdentifiers = meetings::HiddenCalendarsStore::load();
        // Converting to m_calendar first takes that zone's date. For example, 23:30 UTC in a zone
        // one hour ahead becomes midnight of the next day.
        const QDateTime dayStart = date.toTimeZone(m_calendar).date().startOfDay(m_calendar);
        options.now = [dayStart] { return dayStart; };
        repositories.append(std::make_shared<meetings::EventKitMeetRepositoryImpl>(std::move(options)));
    }
    // With no calendar-folder account there is nothing to read, so the list is empty.
    if (repositories.isEmpty())
        return {};
    const meetings::MeetingsApplication application(
        std::make_shared<meetings::CompositeMeetRepositoryImpl>(std::move(repositories)), m_calendar);
    auto fetched = application.fetchDailyMeets(date);
    // A failed fetch returns an empty day.
    return fetched.ok() ? std::move(fetched).value() : QList<meetings::MeetEntity>{};
}

std::optional<CalendarProviderRegistryApplication> DailyEventsController::loadApplication(
    const std::function<ResultEntity()> &makeDatabase)
{
    // An empty maker falls back to the default database.
    const ResultEntity made = makeDatabase ? makeDatabase() : CalendarProviderDatabase::make();
    const std::optional<CalendarProviderDatabase> database =
        made.result ? made.dataAs<CalendarProviderDatabase>() : std::nullopt;
    // Both a failed result and data of another type give nullopt.
    if (!database)
        return std::nullopt;
    return CalendarProviderRegistryApplication(std::make_shared<calendarproviders::LocalRegistryRepositoryImpl>(*database));
}

} // namespace tollis::app
