#pragma once

#include "CalendarStore/CalendarTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace tollis::platform {

// The user's calendars: a folder in the vdir layout that CalDAV synchronisers
// keep. Below the root each folder is a source (an account), each folder
// below a source is a calendar (optional one-line files `displayname` and
// `color`), and each `.ics` file of a calendar holds one event with its
// overridden occurrences (a file may hold several events). The files are the
// only truth. The store learns of changes, made by any process, from the
// kernel's watch on the folders, or where that cannot be relied on by looking
// at the folder on every call; it parses a file once per version and keeps
// each calendar's occurrences of the last window asked for until a file of
// it changes. Identifiers read from files never name a path: files are found
// among the names the store listed.
//
// All members may be called from any thread at the same time.
class CalendarStore
{
public:
    struct Options
    {
        QString rootPath;                       // empty: $TOLLIS_CALENDAR_HOME, else $XDG_DATA_HOME/calendars, at each call
        std::optional<QTimeZone> localTimeZone; // the zone of floating times and all-day dates; default: the system's
        int maxIterationsPerRule = 20000;       // bound of one rule's expansion in one query
        bool watchFolders = true;               // false: look at every folder on every call instead
    };

    CalendarStore();
    explicit CalendarStore(Options options);
    ~CalendarStore();
    CalendarStore(const CalendarStore &) = delete;
    CalendarStore &operator=(const CalendarStore &) = delete;

    // $TOLLIS_CALENDAR_HOME, else $XDG_DATA_HOME/calendars.
    [[nodiscard]] static QString defaultRootPath();
    [[nodiscard]] QString rootPath() const;
    [[nodiscard]] QTimeZone localTimeZone() const;

    // Sources in name order.
    [[nodiscard]] std::vector<CalendarSource> sources() const;
    // All calendars: source by source, each source's calendars in name order.
    [[nodiscard]] std::vector<CalendarInfo> calendars() const;
    [[nodiscard]] std::vector<CalendarInfo> calendars(const QString &sourceIdentifier) const;
    [[nodiscard]] std::optional<CalendarInfo> calendar(const QString &identifier) const;
    // The first calendar in that order; nothing when there is none.
    [[nodiscard]] std::optional<CalendarInfo> defaultCalendarForNewEvents() const;

    // Occurrences that overlap [start, end] (the instant itself when both are
    // equal), in the given calendars (all when absent; none when empty), by start.
    [[nodiscard]] std::vector<CalendarEvent> events(const QDateTime &start, const QDateTime &end,
                                                    const std::optional<QStringList> &calendarIdentifiers) const;
    // A number that moves whenever the store sees a change in what it would
    // answer (an event file, a calendar, its name or colour, the local zone);
    // while it stays the same, what the store answered before still holds.
    [[nodiscard]] quint64 changeCount() const;

    // The event of an identifier; for a repeating event, its first occurrence.
    [[nodiscard]] std::optional<CalendarEvent> event(const QString &eventIdentifier) const;

    // A new event, not yet in any calendar.
    [[nodiscard]] CalendarEvent makeEvent() const;

    // Writes `event` (new when it has no identifier: a new UID and a file named
    // after it in `event.calendar`). For an occurrence of a repeating event,
    // ThisEvent writes an override of that occurrence; FutureEvents, or a
    // changed repeat rule, ends the series before it and starts a new series
    // (from the first occurrence: changes the whole series). On success `event`
    // holds the identifiers the store gave it.
    [[nodiscard]] std::optional<CalendarStoreError> save(CalendarEvent &event, CalendarSpan span);
    // Removes `event`: a single event's file; for an occurrence, ThisEvent
    // excludes it (EXDATE) and FutureEvents ends the series before it (the
    // whole file from the first occurrence on).
    [[nodiscard]] std::optional<CalendarStoreError> remove(const CalendarEvent &event, CalendarSpan span);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tollis::platform
