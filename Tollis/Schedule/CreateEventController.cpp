/*
 * Chooses one meeting repository in the constructor: the remote one when the source is backend and
 * a client was given, otherwise the calendar-folder one built from the time zone and calendar
 * identifiers. create, update and delete_ each make a fresh MeetingsApplication over that shared
 * repository and the same time zone. Each result becomes either an Outcome or an optional text,
 * with errorMessage turning a MeetError into user text. occurrences is static and builds its own
 * calendar-folder repository for a window of days, independent of any instance.
 */
#include "CreateEventController.h"

#include <EventKitMeetRepositoryImpl.h>
#include <MeetDomain.h>
#include <MeetSystemDesignEnum.h>
#include <MeetingsApplication.h>
#include <RemoteEventRepositoryImpl.h>

namespace tollis::app {

using meetings::EventKitMeetRepositoryError;
using meetings::MeetEntity;
using meetings::MeetError;

namespace {

double secondsBetween(const QDateTime &start, const QDateTime &end)
{
    // msecsTo is signed, so an end before the start gives a negative duration. For example, 09:00
    // to 09:45 is 2,700,000 ms, which gives 2700 seconds.
    return double(start.msecsTo(end)) / 1000.0;
}

} // namespace

CreateEventController::CreateEventController(meetings::MeetSource source, std::optional<networking::APIClient> apiClient,
                                             QSet<QString> hiddenCalendarIdentifiers,
                                             std::optional<QString> defaultCalendarIdentifier, QTimeZone calendar)
    : m_calendar(std::move(calendar))
{
    // A backend source without a client falls through to the calendar-folder repository, as every
    // other source does.
    if (source == meetings::MeetSource::backend && apiClient) {
        m_repository = std::make_shared<meetings::RemoteEventRepositoryImpl>(std::move(*apiClient));
        // Returning here skips the options below, which only the calendar-folder repository reads.
        return;
    }
    meetings::EventKitMeetRepositoryImpl::Options options;
    options.calendar = m_calendar;
    options.hiddenCalendarIdentifiers = std::move(hiddenCalendarIdentifiers);
    options.defaultCalendarIdentifier = std::move(defaultCalendarIdentifier);
    m_repository = std::make_shared<meetings::EventKitMeetRepositoryImpl>(std::move(options));
}

CreateEventController::Outcome CreateEventController::create(const QString &title, const QString &description,
                                                             const QDateTime &start, const QDateTime &end,
                                                             meetings::MeetRecurrenceFrequency frequency,
                                                             const QSet<qint64> &recurringWeekdays) const
{
    // The source is always eventKit and the colour is the design default, whatever source the
    // controller was built with. For example, 10:00 to 11:30 gives a duration of 5400 seconds.
    const MeetEntity meet{
        .metName = title,
        .metDate = start,
        .metDescription = description,
        .metDuration = secondsBetween(start, end),
        .metColor = meetings::MeetColor{meetings::MeetSystemDesignEnum::defaultColorHex()},
        .metRecurrenceFrequency = frequency,
        .metRecurringWeekdays = recurringWeekdays,
        .metSource = meetings::MeetSource::eventKit,
    };
    // ok() decides which Outcome member is filled, so exactly one of meet and error is set.
    auto created = meetings::MeetingsApplication(m_repository, m_calendar).createMeet(meet);
    if (!created.ok())
        return {std::nullopt, errorMessage(created.error())};
    return {std::move(created).value(), std::nullopt};
}

CreateEventController::Outcome CreateEventController::update(const MeetEntity &meet, const QString &title,
                                                             const QString &description, const QDateTime &start,
                                                             const QDateTime &end,
                                                             meetings::MeetRecurrenceFrequency frequency,
                                                             const QSet<qint64> &recurringWeekdays) const
{
    // Editing a copy leaves the caller's meeting unchanged if the edit fails.
    MeetEntity changed = meet;
    changed.metName = title;
    changed.metDate = start;
    changed.metDescription = description;
    changed.metDuration = secondsBetween(start, end);
    changed.metRecurrenceFrequency = frequency;
    changed.metRecurringWeekdays = recurringWeekdays;
    auto updated = meetings::MeetingsApplication(m_repository, m_calendar).editMeet(changed);
    if (!updated.ok())
        return {std::nullopt, errorMessage(updated.error())};
    return {std::move(updated).value(), std::nullopt};
}

std::optional<QString> CreateEventController::delete_(const MeetEntity &meet) const
{
    const auto deleted = meetings::MeetingsApplication(m_repository, m_calendar).deleteMeet(meet);
    // An empty optional means success, so callers test for a message rather than for a flag.
    if (!deleted.ok())
        return errorMessage(deleted.error());
    return std::nullopt;
}

QString CreateEventController::errorMessage(const MeetError &error)
{
    // Validation errors and eventNotFound both show the generic text. saveFailed and remote errors
    // pass their own text through, and any other error reaches the generic text at the end.
    if (error.is<meetings::MeetValidationError>())
        return qtTrId("create-event-generic-error");
    if (const auto *calendar = error.as<EventKitMeetRepositoryError>()) {
        switch (calendar->kind) {
        case EventKitMeetRepositoryError::Kind::accessDenied:
            return qtTrId("daily-events-permission-denied-message");
        case EventKitMeetRepositoryError::Kind::eventNotFound:
            return qtTrId("create-event-generic-error");
        case EventKitMeetRepositoryError::Kind::saveFailed:
            return calendar->message;
        }
    }
    if (const auto *remote = error.as<meetings::RemoteEventRepositoryError>())
        return remote->text;
    return qtTrId("create-event-generic-error");
}

QList<MeetEntity> CreateEventController::occurrences(const QString &originalIdentifier, const QDateTime &from,
                                                     const QDateTime &to, const QSet<QString> &hiddenCalendarIdentifiers,
                                                     const QTimeZone &calendar)
{
    // An empty identifier, an invalid bound, or an empty or reversed window returns nothing
    // without reading the calendar.
    if (originalIdentifier.isEmpty() || !from.isValid() || !to.isValid() || to <= from)
        return {};
    meetings::EventKitMeetRepositoryImpl::Options options;
    options.calendar = calendar;
    options.hiddenCalendarIdentifiers = hiddenCalendarIdentifiers;
    // The window starts at the from date and reads the day difference plus one, at least one day.
    // For example, from the 1st at 10:00 to the 3rd at 09:00 daysTo is 2, so 3 days are read.
    options.daysBehind = 0;
    options.daysAhead = std::max<qint64>(1, from.daysTo(to) + 1);
    // Pinning now to from anchors the window there instead of at the current time.
    options.now = [from] { return from; };
    auto fetched = meetings::EventKitMeetRepositoryImpl(std::move(options)).fetchAllMeets();
    QList<MeetEntity> found;
    // A failed fetch returns an empty list, which looks the same as finding no matches.
    if (!fetched.ok())
        return found;
    for (const MeetEntity &meet : fetched.value()) {
        // The fetch covers whole days, so this half-open test trims the result to [from, to) and
        // keeps only this series' occurrences.
        if (meet.metOriginalIdentifier == originalIdentifier && meet.metDate >= from && meet.metDate < to)
            found.append(meet);
    }
    return found;
}

} // namespace tollis::app
