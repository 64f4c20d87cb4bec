#pragma once

#include <APIClient.h>
#include <MeetEntity.h>
#include <MeetRepository.h>

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace tollis::app {

// One create, edit or deletion of an event: the repository for it (the
// calendar folder, or the backend for a backend meeting that has a client),
// the meeting use case, and one user text for any failure. Built for one
// operation and dropped after it. Synchronous: run it on the worker pool.
class CreateEventController
{
public:
    struct Outcome
    {
        // The meeting as stored, on success.
        std::optional<meetings::MeetEntity> meet;
        // The text to show, on failure.
        std::optional<QString> error;
    };

    CreateEventController(meetings::MeetSource source, std::optional<networking::APIClient> apiClient,
                          QSet<QString> hiddenCalendarIdentifiers, std::optional<QString> defaultCalendarIdentifier,
                          QTimeZone calendar = QTimeZone::systemTimeZone());

    // A new calendar-folder event in the default meeting colour.
    [[nodiscard]] Outcome create(const QString &title, const QString &description, const QDateTime &start,
                                 const QDateTime &end, meetings::MeetRecurrenceFrequency frequency,
                                 const QSet<qint64> &recurringWeekdays) const;
    // `meet` with the form's values; every other field is sent as it was.
    [[nodiscard]] Outcome update(const meetings::MeetEntity &meet, const QString &title, const QString &description,
                                 const QDateTime &start, const QDateTime &end,
                                 meetings::MeetRecurrenceFrequency frequency,
                                 const QSet<qint64> &recurringWeekdays) const;
    // Nothing on success, else the text to show.
    [[nodiscard]] std::optional<QString> delete_(const meetings::MeetEntity &meet) const;

    // The user text of a failure, resolved in the current language.
    [[nodiscard]] static QString errorMessage(const meetings::MeetError &error);

    // The calendar-folder occurrences of the event `originalIdentifier`
    // that start in [from, to), read before a change that reaches beyond
    // the edited occurrence (a series deleted or split).
    [[nodiscard]] static QList<meetings::MeetEntity> occurrences(const QString &originalIdentifier, const QDateTime &from,
                                                                 const QDateTime &to,
                                                                 const QSet<QString> &hiddenCalendarIdentifiers,
                                                                 const QTimeZone &calendar = QTimeZone::systemTimeZone());

private:
    std::shared_ptr<meetings::MeetRepository> m_repository;
    QTimeZone m_calendar;
};

} // namespace tollis::app
