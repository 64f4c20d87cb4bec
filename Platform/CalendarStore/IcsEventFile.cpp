/*
 * Reads iCalendar text through libical into event series and expands each series into UTC
 * occurrences over a range. parseEventFile groups the VEVENTs by UID into a master and its
 * RECURRENCE-ID overrides, and Parser turns each one into a Component. Parser reads every TZID as
 * UTC, a Qt zone, or a zone built from the file's own VTIMEZONE. expand gets rule and RDATE starts
 * from instancesOf in the master's wall clock, drops EXDATEs and overridden starts, then adds the
 * overrides on their own. Every wall-to-UTC conversion goes through resolveWallTime, so gaps and
 * repeated hours are read the same way for each kind of zone.
 */
#include "CalendarStore/IcsEventFile.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace tollis::platform::ics {

// Copies the UTC calendar fields of an instant into libical's form, marked as UTC; only whole
// seconds are copied, so milliseconds are dropped.
icaltimetype utcFields(const QDateTime &instant)
{
    const QDateTime u = instant.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = u.date().year();
    t.month = u.date().month();
    t.day = u.date().day();
    t.hour = u.time().hour();
    t.minute = u.time().minute();
    t.second = u.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// True for a real calendar date in years 1 to kLastWritableYear and, when the value has a time, a
// time of day in range. A second of 60 is refused, so a leap second counts as not writable.
bool isWritableMoment(const icaltimetype &t)
{
    if (t.year < 1 || t.year > kLastWritableYear || !QDate::isValid(t.year, t.month, t.day))
        return false;
    return t.is_date || (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60);
}

// The instant (seconds since 1970) of wall-clock seconds in a zone, as RFC
// 5545 reads local times: a time skipped when clocks go forward takes the
// offset from before the change (02:30 on the spring change in New York is
// 03:30 EDT), and a time that occurs twice when clocks go back is its first
// occurrence. `offsetAt` gives the zone's offset at a UTC instant.
template<typename OffsetAt>
qint64 resolveWallTime(qint64 wall, OffsetAt offsetAt)
{
    // Offsets stay within a day of UTC, so the offsets a day before and a day
    // after are the ones on either side of any change near this time.
    const int before = offsetAt(wall - 86400);
    // Traced for New York: on the spring change, before is -18000 and after is -14400. For 02:30,
    // early is 07:30 UTC, which already has offset -14400, and late is 06:30 UTC, which still has
    // -18000. Neither fits, so early is returned. On the autumn change at 01:30, both fit, and
    // 05:30 UTC is the earlier one.
    const int after = offsetAt(wall + 86400);
    const qint64 early = wall - before;
    // No change of offset within a day either side, so the single reading is exact.
    if (before == after)
        return early;
    const qint64 late = wall - after;
    // A candidate is right only if the zone really has the assumed offset at that UTC instant.
    const bool earlyFits = offsetAt(early) == before;
    const bool lateFits = offsetAt(late) == after;
    if (earlyFits && lateFits)
        return std::min(early, late); // the first of two
    if (lateFits)
        return late;
    return early; // fits, or falls into the gap: the offset from before it
}

// Zones built from a file's VTIMEZONE. libical expands a zone's transitions
// lazily inside the zone object, so every look-up through one is serialised.
class VTimezoneZone
{
public:
    // The component passed in then belongs to the zone, so the caller must hand over a component
    // it no longer frees itself.
    explicit VTimezoneZone(icalcomponent *vtimezone)
        : m_zone(icaltimezone_new())
    {
        icaltimezone_set_component(m_zone, vtimezone); // takes ownership
    }
    // The second argument 1 makes libical free the icaltimezone structure as well as its contents.
    ~VTimezoneZone() { icaltimezone_free(m_zone, 1); }
    VTimezoneZone(const VTimezoneZone &) = delete;
    VTimezoneZone &operator=(const VTimezoneZone &) = delete;

    // Seconds since 1970 of wall-clock seconds, read the way every zone is read.
    qint64 toUtc(qint64 wall)
    {
        // The lock is held across the whole resolution, so every offset look-up made by
        // resolveWallTime runs under it.
        std::lock_guard lock(mutex());
        return resolveWallTime(wall, [this](qint64 utc) { return offsetAt(utc); });
    }

    int offsetAtUtc(qint64 utc)
    {
        std::lock_guard lock(mutex());
        return offsetAt(utc);
    }

private:
    // One mutex shared by every VTimezoneZone, so look-ups through different zones also wait for
    // each other.
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    // Called only from toUtc and offsetAtUtc, with the mutex already held. The daylight flag that
    // libical fills in is not used.
    int offsetAt(qint64 utc)
    {
        icaltimetype t = utcFields(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
        int daylight = 0;
        return icaltimezone_get_utc_offset_of_utc_time(m_zone, &t, &daylight);
    }
    icaltimezone *m_zone;
};

namespace {

// The prefix libical puts in front of the TZIDs of its built-in zones.
constexpr const char *kLibicalTzidPrefix = "/freeassociation.sourceforge.net/";

// Runs once, through initialiseLibical, before any parsing.
void initialiseOnce()
{
    // Errors are values here: libical must never abort the process.
    icalerror_set_errors_are_fatal(0);
    // The UTC zone is created on first use; make that happen on one thread.
    (void)icaltimezone_get_utc_timezone();
}

// Results are cached for the life of the process, failures included, so an unknown id is looked up
// only once. A Windows zone name that Qt does not know as an id is tried again through its default
// IANA id.
std::optional<QTimeZone> lookUpZone(const QByteArray &id)
{
    static std::mutex mutex;
    static QHash<QByteArray, std::optional<QTimeZone>> zones;
    std::lock_guard lock(mutex);
    // The mutex guards the shared cache, so callers on different threads may call this at the same
    // time.
    const auto found = zones.constFind(id);
    if (found != zones.constEnd())
        return *found;
    std::optional<QTimeZone> zone;
    QTimeZone candidate(id);
    if (candidate.isValid()) {
        zone = candidate;
    } else {
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
        if (!iana.isEmpty() && QTimeZone(iana).isValid())
            zone = QTimeZone(iana);
    }
    zones.insert(id, zone);
    return zone;
}

QByteArray strippedTzid(QByteArray tzid)
{
    if (tzid.startsWith(kLibicalTzidPrefix)) {
        // Ids without the prefix are returned unchanged.
        tzid = tzid.mid(int(qstrlen(kLibicalTzidPrefix)));
        // "/freeassociation.sourceforge.net/Tzfile/Europe/Berlin" and the older form without "Tzfile/"
        if (tzid.startsWith("Tzfile/"))
            tzid = tzid.mid(7);
    }
    return tzid;
}

QDate dateOf(const icaltimetype &t)
{
    return QDate(t.year, t.month, t.day);
}

// Orders two values by their fields alone, ignoring any zone. A DATE compares as midnight, so DATE
// 2024-03-10 equals 2024-03-10T00:00:00.
int compareWall(const icaltimetype &a, const icaltimetype &b)
{
    const int fa[] = {a.year, a.month, a.day, a.is_date ? 0 : a.hour, a.is_date ? 0 : a.minute, a.is_date ? 0 : a.second};
    const int fb[] = {b.year, b.month, b.day, b.is_date ? 0 : b.hour, b.is_date ? 0 : b.minute, b.is_date ? 0 : b.second};
    for (int i = 0; i < 6; ++i) {
        if (fa[i] != fb[i])
            return fa[i] < fb[i] ? -1 : 1;
    }
    return 0;
}

// A null pointer from libical becomes an empty string.
QString text(const char *value)
{
    return QString::fromUtf8(value ? value : "");
}

// Julian day number of 1970-01-01: subtracting it from a date's Julian day gives days since the
// epoch.
constexpr qint64 kEpochJulianDay = 2440588;

// Rounds toward minus infinity. floorDiv(-1, 86400) is -1 where plain division gives 0, so an
// instant just before 1970 lands on 1969-12-31.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Seconds since 1970 of wall-clock fields read as if they were UTC.
qint64 wallSeconds(const icaltimetype &t)
{
    // Example: 1970-01-02T01:00:00 gives 1 * 86400 + 3600 = 90000.
    const qint64 days = QDate(t.year, t.month, t.day).toJulianDay() - kEpochJulianDay;
    return days * 86400 + (t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
}

QDateTime utcAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// A zone's offset at a UTC instant. Asking the zone is slow, and expansion
// asks for every occurrence, so each thread keeps the offsets at the start
// and end of each UTC day it saw: when they agree the day has no transition.
int offsetAt(const QTimeZone &zone, qint64 utc)
{
    struct DayOffsets
    {
        int first;
        int last;
    };
    using Days = QHash<qint64, DayOffsets>;
    // The Days tables sit behind shared_ptr, so `last` stays valid when the outer hash grows and
    // moves its entries.
    thread_local QHash<QByteArray, std::shared_ptr<Days>> cache;
    thread_local QByteArray lastZone;
    thread_local Days *last = nullptr;
    const QByteArray id = zone.id();
    // Consecutive calls usually ask about the same zone, so the table is looked up by id only when
    // the zone changes.
    if (!last || id != lastZone) {
        std::shared_ptr<Days> &days = cache[id];
        if (!days)
            days = std::make_shared<Days>();
        last = days.get();
        lastZone = id;
    }
    Days &days = *last;
    // Bounds memory; `last` still points at the same emptied table, so it stays usable.
    if (days.size() > 100000)
        days.clear();
    const qint64 day = floorDiv(utc, 86400);
    auto it = days.find(day);
    if (it == days.end())
        it = days.insert(day, DayOffsets{zone.offsetFromUtc(utcAt(day * 86400)), zone.offsetFromUtc(utcAt(day * 86400 + 86399))});
    if (it->first == it->last)
        return it->first;
    // On a day with a change, the zone is asked for this exact instant, and that answer is not
    // cached.
    return zone.offsetFromUtc(utcAt(utc));
}

// Wall-clock seconds in a Qt zone to a UTC QDateTime, with gaps and repeated hours read as
// resolveWallTime reads them.
QDateTime zonedToUtc(const QTimeZone &zone, qint64 wall)
{
    return utcAt(resolveWallTime(wall, [&zone](qint64 utc) { return offsetAt(zone, utc); }));
}

// The inverse of wallSeconds for timed values. Example: -1 gives day -1 and rest 86399, that is
// 1969-12-31 23:59:59. The result has no zone and is not a date.
icaltimetype fieldsOf(qint64 wall)
{
    const qint64 day = floorDiv(wall, 86400);
    const qint64 rest = wall - day * 86400;
    const QDate date = QDate::fromJulianDay(day + kEpochJulianDay);
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = int(rest / 3600);
    t.minute = int(rest % 3600 / 60);
    t.second = int(rest % 60);
    return t;
}

// Reads components of one parsed tree. m_root is searched for VTIMEZONEs, and m_zones keeps each
// TZID's result, failures included, so each TZID is resolved once per Parser.
class Parser
{
public:
    explicit Parser(icalcomponent *root)
        : m_root(root)
    {
    }

    // A later property of the same kind replaces an earlier one: summary, start, end and the rest.
    // RRULE, RDATE and EXDATE accumulate instead. The first date error makes the whole component
    // fail with that message.
    std::variant<Component, QString> component(icalcomponent *event)
    {
        Component c;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            switch (icalproperty_isa(p)) {
            case ICAL_SUMMARY_PROPERTY:
                c.summary = text(icalproperty_get_summary(p));
                break;
            case ICAL_DESCRIPTION_PROPERTY:
                c.description = text(icalproperty_get_description(p));
                break;
            case ICAL_LOCATION_PROPERTY:
                c.location = text(icalproperty_get_location(p));
                break;
            case ICAL_URL_PROPERTY: {
                // A URL that Qt cannot read, or an empty one, is left out without failing the
                // event.
                const QUrl url(text(icalproperty_get_url(p)));
                if (url.isValid() && !url.isEmpty())
                    c.url = url;
                break;
            }
            case ICAL_DTSTART_PROPERTY: {
                auto t = time(p);
                if (auto *error = std::get_if<QString>(&t))
                    return *error;
                c.start = std::get<Time>(t);
                break;
            }
            case ICAL_DTEND_PROPERTY: {
                auto t = time(p);
                if (auto *error = std::get_if<QString>(&t))
                    return *error;
                c.end = std::get<Time>(t);
                break;
            }
            case ICAL_DURATION_PROPERTY: {
                const icaldurationtype d = icalproperty_get_duration(p);
                // An unreadable DURATION is ignored, so the span falls back as spanOf decides.
                if (!icaldurationtype_is_bad_duration(d))
                    c.duration = d;
                break;
            }
            case ICAL_RECURRENCEID_PROPERTY: {
                auto t = time(p);
                if (auto *error = std::get_if<QString>(&t))
                    return *error;
                c.recurrenceId = std::get<Time>(t);
                break;
            }
            case ICAL_RRULE_PROPERTY: {
                // The _r call returns a buffer the caller owns, hence the free. The rule is parsed
                // again from this text, which is also kept for messages.
                char *raw = icalproperty_get_value_as_string_r(p);
                Rule rule;
                rule.text = text(raw);
                free(raw);
                rule.recur = icalrecurrencetype_from_string(rule.text.toUtf8().constData());
                // rscale is a string libical allocated for the rule, so it is freed before the
                // rule is rejected.
                if (rule.recur.rscale) {
                    free(rule.recur.rscale);
                    rule.recur.rscale = nullptr;
                    return QStringLiteral("the repeat rule uses a calendar scale that is not read: ") + rule.text;
                }
                if (rule.recur.freq == ICAL_NO_RECURRENCE)
                    return QStringLiteral("libical cannot read the repeat rule ") + rule.text;
                // A null UNTIL means no end date; a given one must be a real, writable moment.
                if (!icaltime_is_null_time(rule.recur.until) && !isWritableMoment(rule.recur.until))
                    return QStringLiteral("the repeat rule ends on a date that does not exist: ") + rule.text;
                c.rules.push_back(rule);
                break;
            }
            case ICAL_XLICERROR_PROPERTY: {
                // libical drops a property it cannot read and leaves this note;
                // without its dates or rule the event would be read wrongly.
                const QString note = text(icalproperty_get_xlicerror(p));
                // Only notes naming one of these date or rule properties fail the event; other
                // unreadable properties are skipped.
                for (const char *name : {"DTSTART", "DTEND", "DURATION", "RRULE", "RDATE", "EXDATE", "RECURRENCE-ID"}) {
                    if (note.contains(QLatin1String(" in %1 property").arg(QLatin1String(name))))
                        return QStringLiteral("libical cannot read a property: ") + note.simplified();
                }
                break;
            }
            case ICAL_RDATE_PROPERTY:
            case ICAL_EXDATE_PROPERTY: {
                auto t = time(p);
                if (auto *error = std::get_if<QString>(&t))
                    return *error;
                (icalproperty_isa(p) == ICAL_RDATE_PROPERTY ? c.rdates : c.exdates).push_back(std::get<Time>(t));
                break;
            }
            default:
                break;
            }
        }
        // DTSTART is the only property every event must have.
        if (icaltime_is_null_time(c.start.wall) || !icaltime_is_valid_time(c.start.wall))
            return QStringLiteral("the event has no usable start (DTSTART)");
        return c;
    }

    // Turns a date property into a Time: a PERIOD or DATE-TIME-PERIOD gives its start. The libical
    // zone pointer is cleared, and the zone is recorded in t.zone as UTC, a resolved TZID, or left
    // floating.
    std::variant<Time, QString> time(icalproperty *p)
    {
        icalvalue *value = icalproperty_get_value(p);
        if (!value)
            return QStringLiteral("a date property has no value");
        Time t;
        const icalvalue_kind kind = icalvalue_isa(value);
        if (kind == ICAL_PERIOD_VALUE) {
            t.wall = icalvalue_get_period(value).start;
        } else if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE || kind == ICAL_DATETIMEDATE_VALUE) {
            t.wall = icalvalue_get_datetime(value);
        } else if (kind == ICAL_DATETIMEPERIOD_VALUE) {
            const icaldatetimeperiodtype dp = icalvalue_get_datetimeperiod(value);
            t.wall = icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
        } else {
            return QStringLiteral("a date property has a value that is not a date");
        }
        if (icaltime_is_null_time(t.wall) || !icaltime_is_valid_time(t.wall))
            return QStringLiteral("a date property cannot be read");
        if (!isWritableMoment(t.wall)) {
            char *raw = icalproperty_get_value_as_string_r(p);
            const QString written = text(raw);
            free(raw);
            return QStringLiteral("a date that does not exist: ") + written;
        }
        // Checked before the pointer is cleared below, which is the only place the UTC marker is
        // read.
        const bool utc = t.wall.zone == icaltimezone_get_utc_timezone();
        t.wall.zone = nullptr;
        if (t.wall.is_date)
            return t; // dates are floating days
        if (utc) {
            t.zone.kind = Zone::Utc;
            return t;
        }
        icalparameter *param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!param)
            return t; // floating
        const QByteArray tzid(icalparameter_get_tzid(param) ? icalparameter_get_tzid(param) : "");
        auto zone = resolve(tzid);
        // A TZID that names no zone at all fails the property, and with it the event.
        if (!zone)
            return QStringLiteral("unknown time zone (TZID) ") + QString::fromUtf8(tzid);
        t.zone = *zone;
        return t;
    }

private:
    // Order matters: the UTC aliases come first, then an id Qt knows, then the file's own
    // VTIMEZONE, and last a Windows name mapped by lookUpZone. So a known IANA id wins over a
    // VTIMEZONE of the same TZID. The original TZID is kept in each Zone.
    std::optional<Zone> resolve(const QByteArray &tzid)
    {
        const auto known = m_zones.find(tzid);
        if (known != m_zones.end())
            return known->second;
        std::optional<Zone> zone;
        const QByteArray stripped = strippedTzid(tzid);
        // A UTC zone under another name is plain UTC.
        if (stripped == "UTC" || stripped == "Etc/UTC" || stripped == "GMT" || stripped == "Z") {
            zone = Zone{Zone::Utc, {}, {}, tzid};
        } else if (QTimeZone(stripped).isValid()) {
            // lookUpZone finds this id as well, since it is valid, and shares its cache across
            // files.
            zone = Zone{Zone::Named, *lookUpZone(stripped), {}, tzid};
        } else if (icalcomponent *vtz = vtimezone(tzid)) {
            // A clone, because VTimezoneZone takes ownership and the parsed tree is freed once
            // parsing ends.
            zone = Zone{Zone::Custom, {}, std::make_shared<VTimezoneZone>(icalcomponent_new_clone(vtz)), tzid};
        } else if (auto named = lookUpZone(stripped)) {
            zone = Zone{Zone::Named, *named, {}, tzid};
        }
        m_zones.emplace(tzid, zone);
        return zone;
    }

    // Returns the first VTIMEZONE whose TZID equals `tzid` exactly. A root that is a bare VEVENT
    // has no VTIMEZONE beside it.
    icalcomponent *vtimezone(const QByteArray &tzid)
    {
        if (icalcomponent_isa(m_root) != ICAL_VCALENDAR_COMPONENT)
            return nullptr;
        for (icalcomponent *c = icalcomponent_get_first_component(m_root, ICAL_VTIMEZONE_COMPONENT); c;
             c = icalcomponent_get_next_component(m_root, ICAL_VTIMEZONE_COMPONENT)) {
            icalproperty *id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
            if (id && tzid == icalproperty_get_tzid(id))
                return c;
        }
        return nullptr;
    }

    icalcomponent *m_root;
    std::map<QByteArray, std::optional<Zone>> m_zones;
};

// Frees the parsed tree on every return from parseEventFile.
struct RootHolder
{
    icalcomponent *root = nullptr;
    ~RootHolder()
    {
        if (root)
            icalcomponent_free(root);
    }
};

// The day part of a duration (weeks and days), which RFC 5545 counts on the
// wall clock, and its time part, which is exact seconds.
qint64 durationDays(const icaldurationtype &d)
{
    // Example: P1W2D gives 9, and -P1W gives -7.
    const qint64 days = qint64(d.weeks) * 7 + qint64(d.days);
    return d.is_neg ? -days : days;
}

qint64 durationSeconds(const icaldurationtype &d)
{
    const qint64 seconds = qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + qint64(d.seconds);
    return d.is_neg ? -seconds : seconds;
}

// How long an occurrence lasts, counted as endOf counts it.
struct Span
{
    bool allDay = false;
    qint64 days = 1;    // all-day events: dates; timed events: nominal days of a DURATION
    qint64 seconds = 0; // timed events: exact seconds after those days
};

// For an all-day event: the DTEND date minus the start date, else the day part of DURATION, else
// an all-day fallback, and never under 1. Example: 2024-05-01 to 2024-05-03 is 2 days. For a timed
// event: DTEND gives exact seconds, DURATION gives days and seconds, else a timed fallback, else
// zero length. `fallback` is the master's span when reading an override.
Span spanOf(const Component &c, const QTimeZone &local, const Span *fallback)
{
    Span s;
    s.allDay = c.start.isDate();
    if (s.allDay) {
        if (c.end)
            s.days = dateOf(c.start.wall).daysTo(dateOf(c.end->wall));
        else if (c.duration)
            s.days = durationDays(*c.duration);
        else if (fallback && fallback->allDay)
            s.days = fallback->days;
        s.days = std::max<qint64>(s.days, 1);
    } else {
        s.days = 0;
        if (c.end) {
            s.seconds = toUtc(c.start, local).secsTo(toUtc(*c.end, local));
        } else if (c.duration) {
            s.days = durationDays(*c.duration);
            s.seconds = durationSeconds(*c.duration);
        } else if (fallback && !fallback->allDay) {
            s = *fallback;
        }
    }
    return s;
}

} // namespace

// Treats the occurrence as [start, end) and the range as [from, to). A zero-width range asks about
// one instant; a zero-length occurrence counts when its start is in the range. Example:
// 10:00–11:00 against [11:00, 12:00) does not overlap.
bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &to)
{
    if (from == to)
        return start == from || (start < from && from < end);
    if (start == end)
        return start >= from && start < to;
    return start < to && end > from;
}

namespace {

// The end of an occurrence from `start` (UTC), whose wall clock is
// `wallStart` in `zone`. Days are counted on that wall clock, so a day lasts
// 23 or 25 hours across a change of offset; an end before the start is the start.
QDateTime endOf(const QDateTime &start, const icaltimetype &wallStart, const Zone &zone, const Span &span,
                const QTimeZone &local)
{
    // Local midnight of the start date plus the span's days. Example: start 2024-05-01 with 2 days
    // ends at local midnight of 2024-05-03.
    if (span.allDay)
        return zonedToUtc(local, (QDate(wallStart.year, wallStart.month, wallStart.day).toJulianDay() - kEpochJulianDay + span.days) * 86400);
    QDateTime end = start;
    if (span.days != 0) {
        // The days are added to the wall clock, and only then converted, so a day across a spring
        // change lasts 23 hours.
        icaltimetype wall = fieldsOf(wallSeconds(wallStart) + span.days * 86400);
        end = toUtc(Time{wall, zone}, local);
    }
    // The seconds part is exact time after the days.
    end = end.addSecs(span.seconds);
    return std::max(end, start);
}

} // namespace

// Safe to call from any thread and any number of times; initialiseOnce runs only once.
void initialiseLibical()
{
    static std::once_flag once;
    std::call_once(once, initialiseOnce);
}

// A Qt zone for a TZID, with libical's prefix removed first.
std::optional<QTimeZone> namedZone(const QByteArray &tzid)
{
    return lookUpZone(strippedTzid(tzid));
}

// DATE values and floating times are read on the `local` clock; a DATE becomes local midnight of
// that day.
QDateTime toUtc(const Time &time, const QTimeZone &local)
{
    if (time.isDate())
        return zonedToUtc(local, wallSeconds(time.wall));
    switch (time.zone.kind) {
    case Zone::Utc:
        return utcAt(wallSeconds(time.wall));
    case Zone::Named:
        return zonedToUtc(time.zone.named, wallSeconds(time.wall));
    case Zone::Custom:
        return utcAt(time.zone.custom->toUtc(wallSeconds(time.wall)));
    case Zone::Floating:
        break;
    }
    return zonedToUtc(local, wallSeconds(time.wall));
}

// The inverse of toUtc. With asDate, the local clock gives the day whatever the zone is. Example:
// 2024-01-01T23:30Z with a +01:00 local zone gives the date 2024-01-02. The result has no zone
// pointer, like the values Parser produces.
icaltimetype wallTime(const QDateTime &utc, const Zone &zone, const QTimeZone &local, bool asDate)
{
    icaltimetype t = icaltime_null_time();
    const qint64 seconds = utc.toSecsSinceEpoch();
    if (zone.kind == Zone::Custom && !asDate) {
        t = fieldsOf(seconds + zone.custom->offsetAtUtc(seconds));
    } else if (asDate || zone.kind == Zone::Floating) {
        t = fieldsOf(seconds + offsetAt(local, seconds));
    } else if (zone.kind == Zone::Utc) {
        t = fieldsOf(seconds);
    } else {
        t = fieldsOf(seconds + offsetAt(zone.named, seconds));
    }
    if (asDate) {
        t.is_date = 1;
        t.hour = t.minute = t.second = 0;
    }
    t.zone = nullptr;
    return t;
}

// Uses a fresh Parser, so nothing is shared with other calls, and the reason for a failure is
// dropped.
std::optional<Time> propertyTime(icalcomponent *root, icalproperty *property)
{
    Parser parser(root);
    auto t = parser.time(property);
    if (auto *time = std::get_if<Time>(&t))
        return *time;
    return std::nullopt;
}

// With no UID, the first event in the file; otherwise the first with that UID. Null when there is
// none.
const EventSeries *EventFile::find(const std::optional<QString> &uid) const
{
    if (!uid)
        return events.empty() ? nullptr : &events.front();
    for (const EventSeries &event : events) {
        if (event.uid == *uid)
            return &event;
    }
    return nullptr;
}

std::variant<EventFile, QString> parseEventFile(const QByteArray &data)
{
    initialiseLibical();
    RootHolder holder;
    holder.root = icalparser_parse_string(data.constData());
    if (!holder.root)
        return QStringLiteral("not an iCalendar file");
    const icalcomponent_kind rootKind = icalcomponent_isa(holder.root);
    if (rootKind != ICAL_VCALENDAR_COMPONENT && rootKind != ICAL_VEVENT_COMPONENT)
        return QStringLiteral("not an iCalendar file");

    // The components of each UID: the first without RECURRENCE-ID is the
    // event (a later one of the same UID is a fault and left out), the
    // others its overrides. Events come in the order of their components.
    struct Group
    {
        QString uid;
        icalcomponent *master = nullptr;
        std::vector<icalcomponent *> overrides;
    };
    std::vector<Group> groups;
    std::vector<size_t> order;
    auto groupOf = [&groups](const QString &uid) -> size_t {
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].uid == uid)
                return i;
        }
        groups.push_back(Group{uid, nullptr, {}});
        return groups.size() - 1;
    };
    auto visit = [&](icalcomponent *event) {
        icalproperty *uidProperty = icalcomponent_get_first_property(event, ICAL_UID_PROPERTY);
        // Components without a UID share one group.
        const size_t g = groupOf(uidProperty ? text(icalproperty_get_uid(uidProperty)) : QString());
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
            groups[g].overrides.push_back(event);
        } else if (!groups[g].master) {
            groups[g].master = event;
            order.push_back(g);
        }
    };
    if (rootKind == ICAL_VEVENT_COMPONENT) {
        visit(holder.root);
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(holder.root, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(holder.root, ICAL_VEVENT_COMPONENT))
            visit(c);
    }
    if (groups.empty())
        return kNoEventFailure;
    // Overrides whose series lives elsewhere come last, each UID read as a
    // single event from its first override.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g].master) {
            // A group without a master was made by visit for an override, so it has at least one.
            groups[g].master = groups[g].overrides.front();
            groups[g].overrides.erase(groups[g].overrides.begin());
            order.push_back(g);
        }
    }

    Parser parser(holder.root);
    EventFile file;
    for (size_t g : order) {
        Group &group = groups[g];
        auto master = parser.component(group.master);
        if (auto *error = std::get_if<QString>(&master)) {
            file.failures.push_back(*error);
            continue;
        }
        EventSeries event;
        event.uid = group.uid;
        event.master = std::move(std::get<Component>(master));
        // A master taken from an override is read as the event itself, not as a change to another
        // series.
        event.master.recurrenceId.reset();
        std::optional<QString> failure;
        // One unreadable override drops its whole series, and the override's error is recorded
        // instead.
        for (icalcomponent *o : group.overrides) {
            auto parsed = parser.component(o);
            if (auto *error = std::get_if<QString>(&parsed)) {
                failure = *error;
                break;
            }
            event.overrides.push_back(std::move(std::get<Component>(parsed)));
        }
        if (failure)
            file.failures.push_back(*failure);
        else
            file.events.push_back(std::move(event));
    }
    // Every group yields an event or a failure, so when no event was read there is at least one
    // failure.
    if (file.events.empty())
        return file.failures.front();
    return file;
}

namespace {

// One occurrence start: its fields on the series' wall clock, and the UTC instant they map to.
struct Instance
{
    icaltimetype wall;
    QDateTime utc;
};

// Expands the master's rules and dates over [wallLow, wallHigh] (wall clock of
// the master's zone), bounded by `maxIterations` per rule.
std::optional<QString> instancesOf(const Component &m, const icaltimetype &wallLow, const icaltimetype &wallHigh,
                                   const QTimeZone &local, int maxIterations, bool fromStart,
                                   std::vector<Instance> &out, bool &truncated)
{
    // Each rule is expanded on its own and added to `out`, which is not cleared here.
    for (const Rule &rule : m.rules) {
        icalrecurrencetype recur = rule.recur;
        if (!icaltime_is_null_time(recur.until)) {
            // The iterator compares UNTIL with the wall clock of the start, so
            // an end given in UTC is first moved into the event's own zone.
            const bool untilUtc = recur.until.zone == icaltimezone_get_utc_timezone();
            if (m.start.isDate()) {
                if (!recur.until.is_date) {
                    // For an all-day series, a timed UNTIL becomes the local date of its instant.
                    const QDateTime u = untilUtc ? utcAt(wallSeconds(recur.until)) : zonedToUtc(local, wallSeconds(recur.until));
                    recur.until = wallTime(u, Zone{}, local, true);
                }
            } else if (recur.until.is_date) {
                // A date UNTIL on a timed series reaches to the end of that day, so occurrences on
                // the UNTIL day are kept.
                recur.until.is_date = 0;
                recur.until.hour = 23;
                recur.until.minute = 59;
                recur.until.second = 59;
            } else if (untilUtc && m.start.zone.kind != Zone::Utc) {
                // A UTC UNTIL on a floating or zoned series is moved onto the series' wall clock;
                // other timed UNTIL values are used as written.
                recur.until = wallTime(utcAt(wallSeconds(recur.until)), m.start.zone,
                                       local, false);
            }
            recur.until.zone = nullptr;
        }
        icalrecur_iterator *it = icalrecur_iterator_new(recur, m.start.wall);
        if (!it)
            return QStringLiteral("libical cannot expand the repeat rule ") + rule.text;
        // Skipping ahead is done only without COUNT, since COUNT is counted from DTSTART.
        // `fromStart` always walks from the start.
        if (!fromStart && recur.count == 0 && compareWall(wallLow, m.start.wall) > 0)
            icalrecur_iterator_set_start(it, wallLow);
        int n = 0;
        for (;; ++n) {
            // Hitting the bound stops this rule and sets `truncated`, so later occurrences of the
            // rule are missing.
            if (n >= maxIterations) {
                truncated = true;
                break;
            }
            const icaltimetype t = icalrecur_iterator_next(it);
            // Iteration stops past wallHigh; starts before wallLow are walked through but not
            // kept.
            if (icaltime_is_null_time(t) || compareWall(t, wallHigh) > 0)
                break;
            if (compareWall(t, wallLow) < 0)
                continue;
            icaltimetype wall = t;
            wall.zone = nullptr;
            out.push_back({wall, toUtc(Time{wall, m.start.zone}, local)});
        }
        icalrecur_iterator_free(it);
    }
    // The start itself is always the first occurrence.
    if (compareWall(m.start.wall, wallLow) >= 0 && compareWall(m.start.wall, wallHigh) <= 0)
        out.push_back({m.start.wall, toUtc(m.start, local)});
    // RDATEs are not limited to the range; each is put onto the series' wall clock, and for an
    // all-day series onto a local date.
    for (const Time &rdate : m.rdates) {
        Time t = rdate;
        if (m.start.isDate() && !t.isDate())
            t.wall = wallTime(toUtc(t, local), Zone{}, local, true);
        out.push_back({wallTime(toUtc(t, local), m.start.zone, local, m.start.isDate()), toUtc(t, local)});
    }
    // Sorting by UTC and keeping the first of equal instants removes a start made twice, such as
    // DTSTART also produced by a rule.
    std::sort(out.begin(), out.end(), [](const Instance &a, const Instance &b) { return a.utc < b.utc; });
    out.erase(std::unique(out.begin(), out.end(), [](const Instance &a, const Instance &b) { return a.utc == b.utc; }),
              out.end());
    return std::nullopt;
}

// An occurrence is excluded when its UTC instant or its wall-clock date is listed.
struct Exclusions
{
    std::set<qint64> instants;
    std::set<QDate> dates; // matched by day: a DATE against a timed series, or a time against dates
    [[nodiscard]] bool excludes(const QDateTime &utc, const icaltimetype &wall) const
    {
        return instants.count(utc.toSecsSinceEpoch()) || dates.count(dateOf(wall));
    }
};

// A DATE against a timed series excludes that whole day. A time against an all-day series excludes
// its local date. Otherwise the exact UTC instant is excluded.
Exclusions exclusionsOf(const Component &m, const QTimeZone &local)
{
    Exclusions x;
    for (const Time &e : m.exdates) {
        if (e.isDate() && !m.start.isDate())
            x.dates.insert(dateOf(e.wall));
        else if (!e.isDate() && m.start.isDate())
            x.dates.insert(dateOf(wallTime(toUtc(e, local), Zone{}, local, true)));
        else
            x.instants.insert(toUtc(e, local).toSecsSinceEpoch());
    }
    return x;
}

} // namespace

// The end of the event's first occurrence, read from its own DTEND or DURATION only.
QDateTime endOfFirst(const Component &c, const QTimeZone &local)
{
    const QDateTime start = toUtc(c.start, local);
    return endOf(start, c.start.wall, c.start.zone, spanOf(c, local, nullptr), local);
}

ExpansionResult expand(const EventSeries &event, const QDateTime &from, const QDateTime &to, const QTimeZone &local,
                       int maxIterationsPerRule)
{
    ExpansionResult result;
    const Component &m = event.master;
    const Span span = spanOf(m, local, nullptr);
    const QDateTime masterStart = toUtc(m.start, local);

    // The single occurrence is kept only if it overlaps the range.
    if (!m.repeats()) {
        const QDateTime end = endOf(masterStart, m.start.wall, m.start.zone, span, local);
        if (overlaps(masterStart, end, from, to))
            result.occurrences.push_back({&m, masterStart, end, span.allDay, std::nullopt, false});
        return result;
    }

    // Example: a 1-day span gives 86400, so the wall window starts three days before `from` and
    // ends two days after `to`.
    const qint64 reach = std::max<qint64>(span.days * 86400 + span.seconds, 0);
    // Two days of margin cover any zone offset between UTC and the wall clock.
    const icaltimetype wallLow = wallTime(from.addSecs(-reach - 2 * 86400), m.start.zone, local, m.start.isDate());
    const icaltimetype wallHigh = wallTime(to.addSecs(2 * 86400), m.start.zone, local, m.start.isDate());

    std::vector<Instance> instances;
    // A failed expansion returns no occurrences, only the failure.
    if (auto failure = instancesOf(m, wallLow, wallHigh, local, maxIterationsPerRule, false, instances,
                                   result.truncated)) {
        result.failure = failure;
        return result;
    }
    const Exclusions excluded = exclusionsOf(m, local);
    std::set<qint64> overridden;
    for (const Component &o : event.overrides)
        overridden.insert(toUtc(*o.recurrenceId, local).toSecsSinceEpoch());

    for (const Instance &i : instances) {
        // An instance replaced by an override is skipped here; the override is added in the next
        // loop.
        if (excluded.excludes(i.utc, i.wall) || overridden.count(i.utc.toSecsSinceEpoch()))
            continue;
        const QDateTime end = endOf(i.utc, i.wall, m.start.zone, span, local);
        if (overlaps(i.utc, end, from, to))
            result.occurrences.push_back({&m, i.utc, end, span.allDay, i.utc, false});
    }
    // Overrides on their own: a moved occurrence may now lie in the range
    // while its original start does not.
    for (const Component &o : event.overrides) {
        const QDateTime original = toUtc(*o.recurrenceId, local);
        // An override of an excluded start is dropped as well.
        if (excluded.excludes(original, o.recurrenceId->wall))
            continue;
        // An override without its own end or duration takes the master's span.
        const Span ospan = spanOf(o, local, &span);
        const QDateTime start = toUtc(o.start, local);
        const QDateTime end = endOf(start, o.start.wall, o.start.zone, ospan, local);
        if (overlaps(start, end, from, to))
            result.occurrences.push_back({&o, start, end, ospan.allDay, original, true});
    }
    // Stable, so occurrences with equal starts stay in the order they were added.
    std::stable_sort(result.occurrences.begin(), result.occurrences.end(),
                     [](const Occurrence &a, const Occurrence &b) { return a.start < b.start; });
    return result;
}

// Counts the occurrences of the first rule, together with DTSTART, that start before `before`,
// less exclusions handled by the iterator. RDATEs and any other rules are left out.
int countOccurrencesBefore(const EventSeries &event, const QDateTime &before, const QTimeZone &local,
                           int maxIterationsPerRule)
{
    // COUNT bounds what the rule makes, exclusions included and added dates left out.
    Component m = event.master;
    m.rdates.clear();
    if (m.rules.size() > 1)
        m.rules.resize(1);
    // The wall clock of `before` bounds the walk from DTSTART; instants on that boundary are
    // filtered out below.
    const icaltimetype high = wallTime(before, m.start.zone, local, m.start.isDate());
    std::vector<Instance> instances;
    bool truncated = false;
    // A failed expansion counts as 0, and a truncated one counts only what it reached.
    if (instancesOf(m, m.start.wall, high, local, maxIterationsPerRule, true, instances, truncated))
        return 0;
    return int(std::count_if(instances.begin(), instances.end(), [&](const Instance &i) { return i.utc < before; }));
}

} // namespace tollis::platform::ics
