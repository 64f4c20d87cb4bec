#pragma once

// The calendar store's reading of one event file: libical parses it once into
// plain values (kept in the store's cache and shared between threads), and the
// occurrences of a date range are expanded from those values on each query.
// Nothing here keeps a libical object beyond one call, except the zones built
// from a file's own VTIMEZONE, which convert under a lock.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tollis::platform::ics {

class VTimezoneZone;

// The fields of `instant` in UTC, to the whole second, tied to libical's UTC zone.
[[nodiscard]] icaltimetype utcFields(const QDateTime &instant);

// The last year libical writes (it writes a later date as zeros).
constexpr int kLastWritableYear = 3000;

// Whether the fields name a day that exists (years 1 to kLastWritableYear)
// and, unless a date, a time of day that exists (a leap second does not).
[[nodiscard]] bool isWritableMoment(const icaltimetype &t);

// How a time of the file is tied to the time line.
struct Zone
{
    enum Kind { Floating, Utc, Named, Custom };
    Kind kind = Floating;
    QTimeZone named;                       // Named
    std::shared_ptr<VTimezoneZone> custom; // Custom: built from the file's VTIMEZONE
    QByteArray tzid;                       // the TZID as the file wrote it
};

// A DATE or DATE-TIME value: wall-clock fields (never carrying a libical zone) and its zone.
struct Time
{
    icaltimetype wall = icaltime_null_time();
    Zone zone;
    [[nodiscard]] bool isDate() const { return wall.is_date != 0; }
};

struct Rule
{
    icalrecurrencetype recur{};
    QString text;
};

struct Component
{
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QUrl> url;
    Time start;
    std::optional<Time> end;
    std::optional<icaldurationtype> duration;
    std::vector<Rule> rules;
    std::vector<Time> rdates;
    std::vector<Time> exdates;
    std::optional<Time> recurrenceId;

    [[nodiscard]] bool repeats() const { return !rules.empty() || !rdates.empty(); }
};

// One event of a file: its component without RECURRENCE-ID and the
// overridden occurrences of the same UID.
struct EventSeries
{
    QString uid;
    Component master;
    std::vector<Component> overrides;
};

// What a file says. A file usually holds one event; some servers and exports
// put several, each with its own UID.
struct EventFile
{
    std::vector<EventSeries> events; // in the order of the file
    std::vector<QString> failures;   // why other events of the file cannot be used

    // The first event without a UID, else the event with that UID.
    [[nodiscard]] const EventSeries *find(const std::optional<QString> &uid) const;
};

// The failure text of a file that holds no VEVENT (a task list's file, say).
inline const QString kNoEventFailure = QStringLiteral("the file holds no VEVENT");

// Parses a file's bytes. An event that cannot be used (no start, a date that
// does not exist, an unknown TZID, a rule libical rejects) is left out with
// its reason; the error text says why the file as a whole cannot be used.
[[nodiscard]] std::variant<EventFile, QString> parseEventFile(const QByteArray &data);

struct Occurrence
{
    const Component *component = nullptr; // master or override of the parsed event
    QDateTime start;                      // UTC
    QDateTime end;                        // UTC
    bool allDay = false;
    std::optional<QDateTime> originalStart; // repeating events only
    bool detached = false;
};

struct ExpansionResult
{
    std::vector<Occurrence> occurrences;
    bool truncated = false;         // a rule hit the iteration bound
    std::optional<QString> failure; // the event cannot be expanded at all
};

// The occurrences of `event` that overlap [from, to] (a single instant when
// from == to). `local` stands for floating times and all-day dates.
[[nodiscard]] ExpansionResult expand(const EventSeries &event, const QDateTime &from, const QDateTime &to,
                                     const QTimeZone &local, int maxIterationsPerRule);

// Whether [start, end) meets the range [from, to] (the instant `from` when
// both are equal; an event of no length meets the range it starts in).
[[nodiscard]] bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &to);

// The end of a component's own (first) occurrence.
[[nodiscard]] QDateTime endOfFirst(const Component &component, const QTimeZone &local);

// Instants of one file value and back.
[[nodiscard]] QDateTime toUtc(const Time &time, const QTimeZone &local);
// The wall-clock fields of `utc` in `zone` (floating: in `local`), as a date when `asDate`.
[[nodiscard]] icaltimetype wallTime(const QDateTime &utc, const Zone &zone, const QTimeZone &local, bool asDate);

// The whole occurrence list of a repeating event up to `before` (bounded),
// used to count what a split leaves behind.
[[nodiscard]] int countOccurrencesBefore(const EventSeries &event, const QDateTime &before, const QTimeZone &local,
                                         int maxIterationsPerRule);

// Resolves a TZID the way the reader does (used by the writer for new events).
[[nodiscard]] std::optional<QTimeZone> namedZone(const QByteArray &tzid);

// The value of one date property of a parsed tree (its TZID resolved against the tree).
[[nodiscard]] std::optional<Time> propertyTime(icalcomponent *root, icalproperty *property);

// Must run once before libical is used from several threads.
void initialiseLibical();

} // namespace tollis::platform::ics
