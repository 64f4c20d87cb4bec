#pragma once

#include <CalendarProviderEntity.h>
#include <CalendarProviderRegistryApplication.h>
#include <MeetEntity.h>
#include <UserEntity.h>

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace tollis::app {

// The registry side of a day load: the enabled calendar accounts, the
// calendar access they need, and the calendar meetings of one day. One per
// refresh, over a copy of the screen's registry. Synchronous: run it on the
// worker pool.
class DailyEventsController
{
public:
    explicit DailyEventsController(calendarproviders::CalendarProviderRegistryApplication calendarProviderApplication,
                                   QTimeZone calendar = QTimeZone::systemTimeZone());

    // The enabled accounts in registry order; none when the registry cannot
    // be read.
    [[nodiscard]] calendarproviders::CalendarProviderEntityList getEnabledAccounts() const;
    // Asks for calendar access when some account is a calendar-folder one;
    // true (without asking) when none is.
    [[nodiscard]] bool requestAccessIfNeeded(const calendarproviders::CalendarProviderEntityList &accounts) const;
    // The calendar meetings that start on the day of `date`, earliest first;
    // empty when there is none or the calendar cannot be read. The calendar
    // is asked for that whole day, whichever day it is.
    [[nodiscard]] QList<meetings::MeetEntity> loadEvents(const QDateTime &date,
                                                         const calendarproviders::CalendarProviderEntityList &accounts) const;

    // The registry as the application opens it; none when its store or key
    // cannot be made. `makeDatabase` replaces CalendarProviderDatabase::make.
    [[nodiscard]] static std::optional<calendarproviders::CalendarProviderRegistryApplication> loadApplication(
        const std::function<calendarproviders::ResultEntity()> &makeDatabase = {});

private:
    calendarproviders::CalendarProviderRegistryApplication m_application;
    QTimeZone m_calendar;
};

} // namespace tollis::app
