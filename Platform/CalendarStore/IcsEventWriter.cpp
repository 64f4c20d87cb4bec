#include "CalendarStore/IcsEventWriter.h"

#include "CalendarStore/IcsEventFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <mutex>

namespace tollis::platform::ics {

namespace {

struct Tree
{
    icalcomponent *root = nullptr;
    Tree() = default;
    explicit Tree(icalcomponent *r)
        : root(r)
    {
    }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
    ~Tree()
    {
        if (root)
            icalcomponent_free(root);
    }
};

QByteArray serialise(icalcomponent *root)
{
    char *text = icalcomponent_as_ical_string_r(root);
    QByteArray bytes(text ? text : "");
    free(text);
    return bytes;
}

QByteArray propertiesText(icalcomponent *c)
{
    QByteArray text;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        char *one = icalproperty_as_ical_string_r(p);
        text += one ? one : "";
        free(one);
    }
    return text;
}

// libical's own text of `bytes` parsed alone; empty when they do not parse.
QByteArray reparsed(const QByteArray &bytes, bool propertiesOnly)
{
    Tree tree(icalparser_parse_string(bytes.constData()));
    if (!tree.root)
        return {};
    return propertiesOnly ? propertiesText(tree.root) : serialise(tree.root);
}

// The file's own bytes of the calendar's header and of each component in
// it, so that what a change leaves alone is written back as it was read.
// libical's writer would normalise it (fold lines anew, drop a bare CR from
// a value, quote parameters), and another event's UID or text would change
// under the program that wrote it. Where the file's bytes cannot be matched
// to libical's tree (a bare event, properties after the components, a
// component that reads differently alone), that part is written by libical.
class KeptBytes
{
public:
    // `root` as just parsed from `current`, before any change.
    KeptBytes(const QByteArray &current, icalcomponent *root)
    {
        m_lineFeedsOnly = !current.contains("\r\n");
        if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
            return;
        const std::optional<Layout> layout = layoutOf(current);
        if (!layout)
            return;
        std::vector<icalcomponent *> children;
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
            children.push_back(c);
        if (children.size() != layout->components.size())
            return;
        const QByteArray header = current.left(layout->headerEnd);
        m_headerText = propertiesText(root);
        if (reparsed(header + "END:VCALENDAR\r\n", true) == m_headerText) {
            m_header = header;
            m_footer = current.mid(layout->footerStart);
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const auto [from, to] = layout->components[i];
            const QByteArray bytes = current.mid(from, to - from);
            const QByteArray text = ics::serialise(children[i]);
            if (reparsed(bytes, false) == text)
                m_components.push_back(Component{children[i], text, bytes});
        }
    }

    // `root` as the file's new text.
    [[nodiscard]] QByteArray serialise(icalcomponent *root) const
    {
        const bool headerKept = m_header && propertiesText(root) == m_headerText;
        if (!headerKept && m_components.empty())
            return lineEnds(ics::serialise(root));
        // As libical writes a calendar: its properties, then its components.
        QByteArray text = headerKept ? *m_header : "BEGIN:VCALENDAR\r\n" + propertiesText(root);
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
            const QByteArray now = ics::serialise(c);
            const auto kept = std::find_if(m_components.begin(), m_components.end(), [&](const Component &k) {
                return k.component == c && k.text == now;
            });
            text += kept != m_components.end() ? kept->bytes : now;
        }
        text += headerKept ? m_footer : QByteArray("END:VCALENDAR\r\n");
        return lineEnds(text);
    }

private:
    struct Layout
    {
        qsizetype headerEnd = 0;                              // where the first component begins
        std::vector<std::pair<qsizetype, qsizetype>> components; // byte ranges of the calendar's components
        qsizetype footerStart = 0;                            // where END:VCALENDAR begins
    };

    // The calendar's header, components and end in the file's lines: one
    // BEGIN:VCALENDAR holding components and, before them only, properties.
    static std::optional<Layout> layoutOf(const QByteArray &text)
    {
        Layout layout;
        int depth = 0;
        bool calendarEnded = false;
        qsizetype componentStart = -1;
        qsizetype at = 0;
        while (at < text.size()) {
            // One content line, unfolded, without carriage returns.
            const qsizetype start = at;
            QByteArray line;
            do {
                qsizetype end = text.indexOf('\n', at);
                end = end < 0 ? text.size() : end + 1;
                QByteArray part = text.mid(at, end - at);
                if (at != start)
                    part.remove(0, 1);
                line += part;
                at = end;
            } while (at < text.size() && (text.at(at) == ' ' || text.at(at) == '\t'));
            line.replace("\r", "").replace("\n", "");
            const QByteArray upper = line.toUpper();
            const bool begins = upper.startsWith("BEGIN:");
            const bool ends = upper.startsWith("END:");
            if (line.trimmed().isEmpty())
                continue;
            if (calendarEnded)
                return std::nullopt; // more after the calendar
            if (depth == 0) {
                if (upper != "BEGIN:VCALENDAR")
                    return std::nullopt;
                depth = 1;
                layout.headerEnd = at;
                continue;
            }
            if (depth == 1) {
                if (ends) {
                    layout.footerStart = start;
                    calendarEnded = true;
                    depth = 0;
                    continue;
                }
                if (!begins) {
                    if (!layout.components.empty())
                        return std::nullopt; // a property after a component
                    layout.headerEnd = at;
                    continue;
                }
                componentStart = start;
                depth = 2;
                continue;
            }
            if (begins) {
                ++depth;
            } else if (ends && --depth == 1) {
                layout.components.emplace_back(componentStart, at);
            }
        }
        if (!calendarEnded)
            return std::nullopt;
        return layout;
    }

    // libical writes CRLF; a file of bare line feeds keeps its own.
    [[nodiscard]] QByteArray lineEnds(QByteArray text) const
    {
        if (m_lineFeedsOnly)
            text.replace("\r\n", "\n");
        return text;
    }

    struct Component
    {
        icalcomponent *component;
        QByteArray text;  // libical's text of it as read
        QByteArray bytes; // the file's
    };

    bool m_lineFeedsOnly = false;
    std::optional<QByteArray> m_header; // BEGIN:VCALENDAR and the calendar's properties
    QByteArray m_footer;
    QByteArray m_headerText; // libical's text of the calendar's properties as read
    std::vector<Component> m_components;
};

Zone localForm(const QTimeZone &local)
{
    const QByteArray id = local.id();
    // A zone without a name other programs know is written as UTC.
    if (!local.isValid() || id.isEmpty() || !QTimeZone(id).isValid() || id == "UTC" || id == "Etc/UTC"
        || local == QTimeZone::utc())
        return Zone{Zone::Utc, {}, {}, {}};
    return Zone{Zone::Named, local, {}, id};
}

// Makes the date properties of one change, and notes whether each says
// exactly the moment it was given: libical writes only years 1 to 3000 (a
// later date comes out as zeros), a file keeps whole seconds, and a
// wall-clock time that occurs twice in a zone reads back as the first.
class Dates
{
public:
    explicit Dates(const QTimeZone &local)
        : m_local(local)
    {
    }

    [[nodiscard]] const QTimeZone &local() const { return m_local; }
    [[nodiscard]] bool exact() const { return m_exact; }
    void require(bool exact) { m_exact = m_exact && exact; }

    // A date property of `kind` for `instant`, in the form `form` (TZID, UTC or floating) or as a date.
    icalproperty *property(icalproperty_kind kind, const QDateTime &instant, const Zone &form, bool asDate)
    {
        icalproperty *p = icalproperty_new(kind);
        icaltimetype t;
        if (asDate)
            t = wallTime(instant, Zone{}, m_local, true);
        else if (form.kind == Zone::Utc)
            t = utcFields(instant);
        else
            t = wallTime(instant, form, m_local, false);
        const bool exact = instant.isValid() && isWritableMoment(t)
                           && (asDate || (instant.time().msec() == 0 && toUtc(Time{withoutZone(t), form}, m_local) == instant));
        require(exact);
        if (!exact)
            return p; // never written: the change is refused
        if (asDate) {
            icalproperty_set_value(p, icalvalue_new_date(t));
            return p;
        }
        icalproperty_set_value(p, icalvalue_new_datetime(t));
        if (form.kind == Zone::Named || form.kind == Zone::Custom)
            icalproperty_add_parameter(p, icalparameter_new_tzid(form.tzid.constData()));
        return p;
    }

private:
    static icaltimetype withoutZone(icaltimetype t)
    {
        t.zone = nullptr;
        return t;
    }

    QTimeZone m_local;
    bool m_exact = true;
};

std::vector<icalproperty *> properties(icalcomponent *c, icalproperty_kind kind)
{
    std::vector<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        found.push_back(p);
    return found;
}

void removeProperties(icalcomponent *c, icalproperty_kind kind)
{
    for (icalproperty *p : properties(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void setText(icalcomponent *c, icalproperty_kind kind, const std::optional<QString> &value)
{
    removeProperties(c, kind);
    if (!value)
        return;
    const QByteArray utf8 = value->toUtf8();
    icalproperty *p = nullptr;
    switch (kind) {
    case ICAL_SUMMARY_PROPERTY:
        p = icalproperty_new_summary(utf8.constData());
        break;
    case ICAL_DESCRIPTION_PROPERTY:
        p = icalproperty_new_description(utf8.constData());
        break;
    case ICAL_LOCATION_PROPERTY:
        p = icalproperty_new_location(utf8.constData());
        break;
    case ICAL_URL_PROPERTY:
        p = icalproperty_new_url(utf8.constData());
        break;
    default:
        return;
    }
    icalcomponent_add_property(c, p);
}

void touch(icalcomponent *c)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int sequence = -1;
    if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
        sequence = icalproperty_get_sequence(p);
    removeProperties(c, ICAL_SEQUENCE_PROPERTY);
    removeProperties(c, ICAL_DTSTAMP_PROPERTY);
    removeProperties(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(utcFields(now)));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(utcFields(now)));
    icalcomponent_add_property(c, icalproperty_new_sequence(sequence + 1));
}

void setRules(icalcomponent *c, const std::vector<RecurrenceRule> &rules)
{
    removeProperties(c, ICAL_RRULE_PROPERTY);
    for (const RecurrenceRule &rule : rules)
        icalcomponent_add_property(c, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.text().toUtf8().constData())));
}

void setFields(icalcomponent *c, const CalendarEvent &event, const Zone &form, Dates &dates)
{
    const QTimeZone &local = dates.local();
    setText(c, ICAL_SUMMARY_PROPERTY, event.title);
    setText(c, ICAL_DESCRIPTION_PROPERTY, event.notes);
    setText(c, ICAL_LOCATION_PROPERTY, event.location);
    std::optional<QString> url;
    if (event.url)
        url = event.url->toString(QUrl::FullyEncoded);
    setText(c, ICAL_URL_PROPERTY, url);
    removeProperties(c, ICAL_DTSTART_PROPERTY);
    removeProperties(c, ICAL_DTEND_PROPERTY);
    removeProperties(c, ICAL_DURATION_PROPERTY);
    icalcomponent_add_property(c, dates.property(ICAL_DTSTART_PROPERTY, event.startDate, form, event.isAllDay));
    QDateTime end = event.endDate.isValid() ? event.endDate : event.startDate;
    if (event.isAllDay) {
        // All-day ends are exclusive dates; an end inside a day covers that day.
        const QDate startDay = event.startDate.toTimeZone(local).date();
        QDate endDay = end.toTimeZone(local).date();
        if (end.toTimeZone(local).time() != QTime(0, 0))
            endDay = endDay.addDays(1);
        if (endDay <= startDay)
            endDay = startDay.addDays(1);
        end = endDay.startOfDay(local);
    }
    icalcomponent_add_property(c, dates.property(ICAL_DTEND_PROPERTY, end, form, event.isAllDay));
    touch(c);
}

QString uidOf(icalcomponent *c)
{
    icalproperty *p = icalcomponent_get_first_property(c, ICAL_UID_PROPERTY);
    return p ? QString::fromUtf8(icalproperty_get_uid(p)) : QString();
}

void setUid(icalcomponent *c, const QString &uid)
{
    removeProperties(c, ICAL_UID_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_uid(uid.toUtf8().constData()));
}

struct Events
{
    icalcomponent *master = nullptr;
    std::vector<icalcomponent *> overrides;
};

// The components of the event `uid`: the first without RECURRENCE-ID, and its overrides.
Events eventsOf(icalcomponent *root, const QString &uid)
{
    Events e;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(c) != uid)
            continue;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            e.overrides.push_back(c);
        else if (!e.master)
            e.master = c;
    }
    return e;
}

// Takes every component of the event `uid` out of the file.
void removeEvent(icalcomponent *root, const QString &uid)
{
    std::vector<icalcomponent *> gone;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(c) == uid)
            gone.push_back(c);
    }
    for (icalcomponent *c : gone) {
        icalcomponent_remove_component(root, c);
        icalcomponent_free(c);
    }
}

std::optional<QDateTime> instantOf(icalcomponent *root, icalproperty *p, const QTimeZone &local)
{
    if (auto t = propertyTime(root, p))
        return toUtc(*t, local);
    return std::nullopt;
}

std::optional<QDateTime> recurrenceIdOf(icalcomponent *root, icalcomponent *c, const QTimeZone &local)
{
    icalproperty *p = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
    return p ? instantOf(root, p, local) : std::nullopt;
}

// Moves a date property by `seconds`, keeping its form (zone, UTC, date).
void shiftProperty(icalcomponent *root, icalcomponent *c, icalproperty *p, qint64 seconds, Dates &dates)
{
    const auto t = propertyTime(root, p);
    if (!t || seconds == 0)
        return;
    const icalproperty_kind kind = icalproperty_isa(p);
    icalproperty *moved = dates.property(kind, toUtc(*t, dates.local()).addSecs(seconds), t->zone, t->isDate());
    icalcomponent_remove_property(c, p);
    icalproperty_free(p);
    icalcomponent_add_property(c, moved);
}

void shiftAll(icalcomponent *root, icalcomponent *c, icalproperty_kind kind, qint64 seconds, Dates &dates)
{
    for (icalproperty *p : properties(c, kind))
        shiftProperty(root, c, p, seconds, dates);
}

// Removes the properties of `kind` at or after `from`; returns copies of them.
std::vector<icalproperty *> takeFrom(icalcomponent *root, icalcomponent *c, icalproperty_kind kind,
                                     const QDateTime &from, const QTimeZone &local)
{
    std::vector<icalproperty *> taken;
    for (icalproperty *p : properties(c, kind)) {
        const auto at = instantOf(root, p, local);
        if (at && *at >= from) {
            icalcomponent_remove_property(c, p);
            taken.push_back(p);
        }
    }
    return taken;
}

// Ends every rule of `master` just before `occurrence`.
void endRulesBefore(icalcomponent *master, const QDateTime &occurrence, const Time &start, Dates &dates)
{
    const QTimeZone &local = dates.local();
    icaltimetype until;
    if (start.isDate()) {
        until = wallTime(occurrence, Zone{}, local, true);
        icaltime_adjust(&until, -1, 0, 0, 0);
        until = icaltime_normalize(until);
    } else if (start.zone.kind == Zone::Floating) {
        until = wallTime(occurrence.addSecs(-1), Zone{}, local, false);
    } else {
        until = utcFields(occurrence.addSecs(-1));
    }
    dates.require(isWritableMoment(until));
    for (icalproperty *p : properties(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype recur = icalproperty_get_rrule(p);
        recur.count = 0;
        recur.until = until;
        icalproperty_set_rrule(p, recur);
    }
}

std::vector<QString> ruleTexts(icalcomponent *c)
{
    std::vector<QString> texts;
    for (icalproperty *p : properties(c, ICAL_RRULE_PROPERTY)) {
        char *raw = icalproperty_get_value_as_string_r(p);
        texts.push_back(QString::fromUtf8(raw ? raw : ""));
        free(raw);
    }
    return texts;
}

bool sameRules(const std::vector<QString> &texts, const std::vector<RecurrenceRule> &rules)
{
    if (texts.size() != rules.size())
        return false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != rules[i].text())
            return false;
    }
    return true;
}

std::mutex &builtinZoneMutex()
{
    static std::mutex m;
    return m;
}

// libical's own description of a system zone, for files that other programs read.
icalcomponent *vtimezoneFor(const QByteArray &id, const QDateTime &from)
{
    std::lock_guard lock(builtinZoneMutex());
    icaltimezone *zone = icaltimezone_get_builtin_timezone(id.constData());
    if (!zone)
        return nullptr;
    icalcomponent *c = icaltimezone_get_component(zone);
    if (!c)
        return nullptr;
    icalcomponent *copy = icalcomponent_new_clone(c);
    // The zone's whole history is not needed: only what lies from the event on.
    icaltimezone_truncate_vtimezone(copy, utcFields(from.addYears(-1)), icaltime_null_time(), 1);
    // libical names its own zones with a prefix; the events use the plain name.
    removeProperties(copy, ICAL_TZID_PROPERTY);
    icalcomponent_add_property(copy, icalproperty_new_tzid(id.constData()));
    return copy;
}

icalcomponent *newCalendar()
{
    icalcomponent *root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root, icalproperty_new_prodid("-//Tollis//Tollis//EN"));
    return root;
}

// A file of a bare VEVENT gets a calendar around it, so that an added
// override or zone lies beside the event and not inside it.
void wrapBareEvent(Tree &tree)
{
    if (icalcomponent_isa(tree.root) != ICAL_VEVENT_COMPONENT)
        return;
    icalcomponent *calendar = newCalendar();
    icalcomponent_add_component(calendar, tree.root);
    tree.root = calendar;
}

// libical replaces a property it cannot read with an X-LIC-ERROR note;
// writing the tree back would lose the property for every other program.
// A property with an empty value (libical reads none) loses nothing.
bool holdsUnreadProperty(icalcomponent *c)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char *note = icalproperty_get_xlicerror(p);
        if (!note || qstrncmp(note, "No value for ", 13) != 0)
            return true;
    }
    for (icalcomponent *child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        if (holdsUnreadProperty(child))
            return true;
    }
    return false;
}

// The file's tree, ready to change; a failure text when it must not be rewritten.
std::optional<QString> openTree(const QByteArray &current, Tree &tree)
{
    tree.root = icalparser_parse_string(current.constData());
    if (!tree.root)
        return QStringLiteral("not an iCalendar file");
    if (holdsUnreadProperty(tree.root))
        return QStringLiteral("libical cannot read part of the file, which would be lost");
    wrapBareEvent(tree);
    return std::nullopt;
}

void addVtimezone(icalcomponent *root, const Zone &form, const QDateTime &from)
{
    if (form.kind != Zone::Named)
        return;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        if (id && form.tzid == icalproperty_get_tzid(id))
            return;
    }
    if (icalcomponent *vtz = vtimezoneFor(form.tzid, from))
        icalcomponent_add_component(root, vtz);
}

// The form (zone) in which an edited event's times are written.
Zone formFor(const CalendarEvent &event, const Time &start, const QTimeZone &local)
{
    if (event.isAllDay || !start.isDate())
        return start.zone;
    return localForm(local); // an all-day event becomes a timed one
}

WriteFailure unreadable(const QString &text)
{
    return WriteFailure{WriteFailure::Unreadable, text};
}

WriteFailure inexact(const QString &detail)
{
    return WriteFailure{WriteFailure::Inexact, QStringLiteral("the calendar cannot keep the event's dates exactly: ") + detail};
}

const WriteFailure kInexactDates = inexact(QStringLiteral("whole seconds of years 1 to 3000, each named once by the wall clock"));

// The file as it must be read afterwards: every event readable, and the
// event `uid` (when given) there and expandable (libical repeats nothing
// from after 2582).
std::optional<WriteFailure> readsBack(const QByteArray &contents, const std::optional<QString> &uid,
                                      const QTimeZone &local)
{
    auto parsed = parseEventFile(contents);
    if (auto *failure = std::get_if<QString>(&parsed)) {
        if (!uid && *failure == kNoEventFailure)
            return std::nullopt; // what is left is not an event
        return inexact(*failure);
    }
    const EventFile &file = std::get<EventFile>(parsed);
    if (!file.failures.empty())
        return inexact(file.failures.front());
    if (!uid)
        return std::nullopt;
    const EventSeries *event = file.find(*uid);
    if (!event)
        return inexact(QStringLiteral("the event does not read back"));
    if (event->master.repeats()) {
        const QDateTime start = toUtc(event->master.start, local);
        if (auto failure = expand(*event, start, start, local, 1).failure)
            return inexact(*failure);
    }
    return std::nullopt;
}

// The file parsed and its tree, ready to change, with the event an
// identifier names; a failure when the file must not be rewritten.
struct Opened
{
    EventFile file;
    const EventSeries *event = nullptr;
    Tree tree;
    Events components;
};

std::optional<WriteFailure> open(const QByteArray &current, const std::optional<QString> &uid, Opened &opened)
{
    auto parsed = parseEventFile(current);
    if (auto *error = std::get_if<QString>(&parsed))
        return unreadable(*error);
    opened.file = std::move(std::get<EventFile>(parsed));
    // Rewriting would carry an event we cannot read into a file we wrote.
    if (!opened.file.failures.empty())
        return unreadable(QStringLiteral("another event of the file cannot be read: ") + opened.file.failures.front());
    opened.event = opened.file.find(uid);
    if (!opened.event)
        return WriteFailure{WriteFailure::NotFound, QStringLiteral("the file no longer holds the event")};
    return std::nullopt;
}

std::optional<WriteFailure> openComponents(const QByteArray &current, Opened &opened)
{
    if (auto failure = openTree(current, opened.tree))
        return unreadable(*failure);
    opened.components = eventsOf(opened.tree.root, opened.event->uid);
    if (!opened.components.master)
        return unreadable(QStringLiteral("the file holds no event to change"));
    return std::nullopt;
}

// Whether the file holds nothing but the event `uid` and time zones, so
// that removing the event removes the file.
bool holdsOnly(const QByteArray &current, const QString &uid)
{
    Tree tree(icalparser_parse_string(current.constData()));
    if (!tree.root)
        return false;
    if (icalcomponent_isa(tree.root) == ICAL_VEVENT_COMPONENT)
        return uidOf(tree.root) == uid;
    for (icalcomponent *c = icalcomponent_get_first_component(tree.root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(tree.root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_VTIMEZONE_COMPONENT && (kind != ICAL_VEVENT_COMPONENT || uidOf(c) != uid))
            return false;
    }
    return true;
}

} // namespace

std::variant<QByteArray, WriteFailure> newEventFile(const CalendarEvent &event, const QString &uid,
                                                    const QTimeZone &local)
{
    initialiseLibical();
    Tree tree(newCalendar());
    const Zone form = localForm(local);
    Dates dates(local);
    icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    setUid(vevent, uid);
    icalcomponent_add_property(vevent, icalproperty_new_created(utcFields(QDateTime::currentDateTimeUtc())));
    setFields(vevent, event, form, dates);
    setRules(vevent, event.recurrenceRules);
    if (!event.isAllDay)
        addVtimezone(tree.root, form, event.startDate);
    icalcomponent_add_component(tree.root, vevent);
    if (!dates.exact())
        return kInexactDates;
    QByteArray contents = serialise(tree.root);
    if (auto failure = readsBack(contents, uid, local))
        return *failure;
    return contents;
}

std::variant<WriteOutcome, WriteFailure> saveIntoFile(const QByteArray &current, const std::optional<QString> &uid,
                                                      const CalendarEvent &event, CalendarSpan span,
                                                      const QString &newUid, const QTimeZone &local,
                                                      int maxIterationsPerRule)
{
    initialiseLibical();
    Opened opened;
    if (auto failure = open(current, uid, opened))
        return *failure;
    if (auto failure = openComponents(current, opened))
        return *failure;
    const EventSeries &series = *opened.event;
    Tree &tree = opened.tree;
    Events &events = opened.components;
    const KeptBytes kept(current, tree.root);
    Dates dates(local);

    WriteOutcome out;
    out.saved = event;
    out.saved.isDetached = false;
    const Zone form = formFor(event, series.master.start, local);
    if (!event.isAllDay)
        addVtimezone(tree.root, form, event.startDate);
    // The file and the split-off series, once written, must read back.
    auto finish = [&]() -> std::variant<WriteOutcome, WriteFailure> {
        if (!dates.exact())
            return kInexactDates;
        out.contents = kept.serialise(tree.root);
        if (auto failure = readsBack(*out.contents, series.uid, local))
            return *failure;
        if (out.splitOff) {
            if (auto failure = readsBack(out.splitOff->second, out.splitOff->first, local))
                return *failure;
        }
        return std::move(out);
    };

    if (!series.master.repeats()) {
        setFields(events.master, event, form, dates);
        setRules(events.master, event.recurrenceRules);
        out.saved.occurrenceDate = event.hasRecurrenceRules() ? std::optional(event.startDate) : std::nullopt;
        return finish();
    }

    const QDateTime masterStart = toUtc(series.master.start, local);
    const QDateTime occurrence = event.occurrenceDate.value_or(masterStart);
    const bool first = occurrence <= masterStart;
    const std::vector<QString> oldRules = ruleTexts(events.master);
    const bool rulesChanged = !sameRules(oldRules, event.recurrenceRules);
    const qint64 delta = occurrence.secsTo(event.startDate);

    if (span == CalendarSpan::ThisEvent && !rulesChanged) {
        // One occurrence: its override, made from the series when it has none.
        icalcomponent *override = nullptr;
        for (icalcomponent *o : events.overrides) {
            if (recurrenceIdOf(tree.root, o, local) == occurrence)
                override = o;
        }
        if (!override) {
            override = icalcomponent_new_clone(events.master);
            for (auto kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,
                              ICAL_SEQUENCE_PROPERTY})
                removeProperties(override, kind);
            icalcomponent_add_property(override, dates.property(ICAL_RECURRENCEID_PROPERTY, occurrence,
                                                                series.master.start.zone, series.master.start.isDate()));
            icalcomponent_add_component(tree.root, override);
        }
        setFields(override, event, form, dates);
        out.saved.isDetached = true;
        out.saved.occurrenceDate = occurrence;
        return finish();
    }

    if (first) {
        // The whole series.
        setFields(events.master, event, form, dates);
        if (rulesChanged)
            setRules(events.master, event.recurrenceRules);
        if (!event.hasRecurrenceRules()) {
            removeProperties(events.master, ICAL_RDATE_PROPERTY);
            removeProperties(events.master, ICAL_EXDATE_PROPERTY);
            for (icalcomponent *o : events.overrides) {
                icalcomponent_remove_component(tree.root, o);
                icalcomponent_free(o);
            }
            out.saved.occurrenceDate.reset();
        } else {
            // Exceptions name occurrences by their start: they move with the series.
            shiftAll(tree.root, events.master, ICAL_EXDATE_PROPERTY, delta, dates);
            shiftAll(tree.root, events.master, ICAL_RDATE_PROPERTY, delta, dates);
            for (icalcomponent *o : events.overrides)
                shiftAll(tree.root, o, ICAL_RECURRENCEID_PROPERTY, delta, dates);
            out.saved.occurrenceDate = event.startDate;
        }
        return finish();
    }

    // This and all later occurrences (or a changed rule from a later
    // occurrence on): the series ends before it, and a new series starts.
    std::vector<RecurrenceRule> newRules = event.recurrenceRules;
    if (!rulesChanged) {
        // A rule with a COUNT keeps, in the new series, what is left of it.
        for (RecurrenceRule &rule : newRules) {
            icalrecurrencetype recur = icalrecurrencetype_from_string(rule.text().toUtf8().constData());
            if (recur.count <= 0)
                continue;
            const int before = countOccurrencesBefore(series, occurrence, local, maxIterationsPerRule);
            recur.count = std::max(1, recur.count - before);
            char *text = icalrecurrencetype_as_string_r(&recur);
            if (auto rest = RecurrenceRule::fromText(QString::fromUtf8(text ? text : "")))
                rule = *rest;
            free(text);
        }
    }

    Tree split(newCalendar());
    for (icalcomponent *c = icalcomponent_get_first_component(tree.root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(tree.root, ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(split.root, icalcomponent_new_clone(c));
    icalcomponent *head = icalcomponent_new_clone(events.master);
    removeProperties(head, ICAL_RDATE_PROPERTY);
    removeProperties(head, ICAL_EXDATE_PROPERTY);
    removeProperties(head, ICAL_SEQUENCE_PROPERTY);
    setUid(head, newUid);
    setFields(head, event, form, dates);
    setRules(head, newRules);

    const auto movedExdates = takeFrom(tree.root, events.master, ICAL_EXDATE_PROPERTY, occurrence, local);
    const auto movedRdates = takeFrom(tree.root, events.master, ICAL_RDATE_PROPERTY, occurrence, local);
    endRulesBefore(events.master, occurrence, series.master.start, dates);
    touch(events.master);
    std::vector<icalcomponent *> movedOverrides;
    for (icalcomponent *o : events.overrides) {
        const auto id = recurrenceIdOf(tree.root, o, local);
        if (id && *id >= occurrence) {
            icalcomponent_remove_component(tree.root, o);
            movedOverrides.push_back(o);
        }
    }
    if (!newRules.empty()) {
        for (icalproperty *p : movedExdates) {
            icalcomponent_add_property(head, p);
            shiftProperty(tree.root, head, p, delta, dates);
        }
        for (icalproperty *p : movedRdates) {
            icalcomponent_add_property(head, p);
            shiftProperty(tree.root, head, p, delta, dates);
        }
    } else {
        for (icalproperty *p : movedExdates)
            icalproperty_free(p);
        for (icalproperty *p : movedRdates)
            icalproperty_free(p);
    }
    icalcomponent_add_component(split.root, head);
    for (icalcomponent *o : movedOverrides) {
        if (newRules.empty()) {
            icalcomponent_free(o);
            continue;
        }
        setUid(o, newUid);
        shiftAll(tree.root, o, ICAL_RECURRENCEID_PROPERTY, delta, dates);
        icalcomponent_add_component(split.root, o);
    }
    if (!event.isAllDay)
        addVtimezone(split.root, form, event.startDate);

    out.splitOff = std::make_pair(newUid, serialise(split.root));
    out.saved.calendarItemIdentifier = newUid;
    out.saved.recurrenceRules = newRules;
    out.saved.occurrenceDate = newRules.empty() ? std::nullopt : std::optional(event.startDate);
    return finish();
}

std::variant<WriteOutcome, WriteFailure> removeFromFile(const QByteArray &current, const std::optional<QString> &uid,
                                                        const CalendarEvent &event, CalendarSpan span,
                                                        const QTimeZone &local)
{
    initialiseLibical();
    Opened opened;
    if (auto failure = open(current, uid, opened))
        return *failure;
    const EventSeries &series = *opened.event;
    WriteOutcome out;
    out.saved = event;

    const QDateTime masterStart = toUtc(series.master.start, local);
    const QDateTime occurrence = event.occurrenceDate.value_or(masterStart);
    if (!series.master.repeats() || (span == CalendarSpan::FutureEvents && occurrence <= masterStart)) {
        // The whole event; the file goes with it unless it holds more.
        if (holdsOnly(current, series.uid))
            return out;
        if (auto failure = openTree(current, opened.tree))
            return unreadable(*failure);
        const KeptBytes kept(current, opened.tree.root);
        removeEvent(opened.tree.root, series.uid);
        out.contents = kept.serialise(opened.tree.root);
        if (auto failure = readsBack(*out.contents, std::nullopt, local))
            return *failure;
        return out;
    }

    if (auto failure = openComponents(current, opened))
        return *failure;
    Tree &tree = opened.tree;
    Events &events = opened.components;
    const KeptBytes kept(current, tree.root);
    Dates dates(local);
    for (icalcomponent *o : events.overrides) {
        const auto id = recurrenceIdOf(tree.root, o, local);
        const bool gone = span == CalendarSpan::ThisEvent ? id == occurrence : (id && *id >= occurrence);
        if (gone) {
            icalcomponent_remove_component(tree.root, o);
            icalcomponent_free(o);
        }
    }
    if (span == CalendarSpan::ThisEvent) {
        icalcomponent_add_property(events.master, dates.property(ICAL_EXDATE_PROPERTY, occurrence,
                                                                 series.master.start.zone, series.master.start.isDate()));
    } else {
        for (icalproperty *p : takeFrom(tree.root, events.master, ICAL_EXDATE_PROPERTY, occurrence, local))
            icalproperty_free(p);
        for (icalproperty *p : takeFrom(tree.root, events.master, ICAL_RDATE_PROPERTY, occurrence, local))
            icalproperty_free(p);
        endRulesBefore(events.master, occurrence, series.master.start, dates);
    }
    touch(events.master);
    if (!dates.exact())
        return kInexactDates;
    out.contents = kept.serialise(tree.root);
    if (auto failure = readsBack(*out.contents, series.uid, local))
        return *failure;
    return out;
}

} // namespace tollis::platform::ics
