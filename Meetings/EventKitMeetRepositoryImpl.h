#pragma once

#include "EventKitAccountCalendarsEntity.h"
#include "EventKitStoring.h"
#include "MeetRepository.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

namespace tollis::meetings {

// The repository's own failures. saveFailed carries a text shown to the user
// as it is: the store's description of its failure, or the no-calendar text.
struct EventKitMeetRepositoryError
{
    enum class Kind { saveFailed, accessDenied, eventNotFound };
    Kind kind = Kind::saveFailed;
    QString message; // saveFailed only

    [[nodiscard]] static EventKitMeetRepositoryError saveFailed(QString text) { return {Kind::saveFailed, std::move(text)}; }
    [[nodiscard]] static EventKitMeetRepositoryError accessDenied() { return {Kind::accessDenied, {}}; }
    [[nodiscard]] static EventKitMeetRepositoryError eventNotFound() { return {Kind::eventNotFound, {}}; }
};

// How a repository is set up; every field has the default its callers rely on.
struct EventKitMeetRepositoryOptions
{
    QTimeZone calendar = QTimeZone::systemTimeZone(); // all date arithmetic
    qint64 daysBehind = 1;
    qint64 daysAhead = 14;
    QSet<QString> hiddenCalendarIdentifiers;
    std::optional<QString> defaultCalendarIdentifier;
    QString loggerCategory = QStringLiteral("EventKitMeetRepositoryImpl");
    std::function<QDateTime()> now; // the current moment; the clock when empty
};

// Meetings of the calendar folder: the occurrences of a window of days around
// the current moment in every calendar that is not hidden, and writes of
// single events, occurrences and series. Every operation first makes sure
// that calendar access is granted, asking for it when never decided. The
// meetings of the last window read are kept for the whole process while the
// store reports no change. Synchronous, callers run it on a worker thread.
class EventKitMeetRepositoryImpl final : public MeetRepository
{
public:
    using Options = EventKitMeetRepositoryOptions;

    // Over the one store that every repository of the process shares.
    explicit EventKitMeetRepositoryImpl(Options options = {});
    EventKitMeetRepositoryImpl(std::shared_ptr<EventKitStoring> eventStore, Options options = {});

    // The shared store, made on first use.
    [[nodiscard]] static std::shared_ptr<EventKitStoring> sharedEventStore();

    [[nodiscard]] MeetResult<QList<MeetEntity>> fetchAllMeets() override;
    [[nodiscard]] MeetResult<MeetEntity> create(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<MeetEntity> update(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<void> delete_(const MeetEntity &meet) override;
    // Every account with its calendars, hidden ones included.
    [[nodiscard]] MeetResult<QList<EventKitAccountCalendarsEntity>> listAvailableCalendars();

    // What names a window read: the store and its change count, the range and the calendars.
    struct WindowKey
    {
        std::weak_ptr<EventKitStoring> store;
        quint64 changeCount = 0;
        QDateTime start;
        QDateTime end;
        QStringList calendars;
        bool operator==(const WindowKey &other) const;
    };

private:
    [[nodiscard]] static std::optional<QList<MeetEntity>> keptWindow(const WindowKey &key);
    static void keepWindow(WindowKey key, const QList<MeetEntity> &meets);
    [[nodiscard]] std::optional<MeetError> requestAccessIfNeeded();
    [[nodiscard]] std::optional<platform::CalendarEvent> occurrence(const QString &identifier, const QDateTime &near,
                                                                    const QUuid &metId) const;
    [[nodiscard]] QDateTime currentMoment() const;
    [[nodiscard]] const QLoggingCategory &logger() const { return *m_logger; }

    std::shared_ptr<EventKitStoring> m_eventStore;
    Options m_options;
    QByteArray m_categoryName;
    std::unique_ptr<QLoggingCategory> m_logger;
};

} // namespace tollis::meetings
