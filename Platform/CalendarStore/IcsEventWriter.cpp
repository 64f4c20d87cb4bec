#include "CalendarStore/IcsEventWriter.h"

#include "CalendarStore/IcsEventFile.h"

#include <libical/ical.h>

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

Zone localForm(const QTimeZone &local)
{
    const QByteArray id = local.id();
    // A zone without a name other programs know is written as UTC.
    if (!local.isValid() || id.isEmpty() || !QTimeZone(id).isValid() || id == "UTC" || id == "Etc/UTC"
        || local == QTimeZone::utc())
        return Zone{Zone::Utc, {}, {}, {}};
    return Zone{Zone::Named, local, {}, id};
}

// A date property of `kind` for `instant`, in the form `form` (TZID, UTC or floating) or as a date.
icalproperty *timeProperty(icalproperty_kind kind, const QDateTime &instant, const Zone &form, const QTimeZone &local,
                           bool asDate)
{
    icalproperty *p = icalproperty_new(kind);
    if (asDate) {
        icalproperty_set_value(p, icalvalue_new_date(wallTime(instant, Zone{}, local, true)));
        return p;
    }
    if (form.kind == Zone::Utc) {
        icalproperty_set_value(p, icalvalue_new_datetime(utcFields(instant)));
        return p;
    }
    icalproperty_set_value(p, icalvalue_new_datetime(wallTime(instant, form, local, false)));
    if (form.kind == Zone::Named || form.kind == Zone::Custom)
        icalproperty_add_parameter(p, icalparameter_new_tzid(form.tzid.constData()));
    return p;
}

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

void setFields(icalcomponent *c, const CalendarEvent &event, const Zone &form, const QTimeZone &local)
{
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
    icalcomponent_add_property(c, timeProperty(ICAL_DTSTART_PROPERTY, event.startDate, form, local, event.isAllDay));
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
    icalcomponent_add_property(c, timeProperty(ICAL_DTEND_PROPERTY, end, form, local, event.isAllDay));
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

Events eventsOf(icalcomponent *root)
{
    Events e;
    std::vector<icalcomponent *> all;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        all.push_back(root);
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            all.push_back(c);
    }
    for (icalcomponent *c : all) {
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) && !e.master)
            e.master = c;
    }
    const QString uid = e.master ? uidOf(e.master) : QString();
    for (icalcomponent *c : all) {
        if (c != e.master && icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) && uidOf(c) == uid)
            e.overrides.push_back(c);
    }
    return e;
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
void shiftProperty(icalcomponent *root, icalcomponent *c, icalproperty *p, qint64 seconds, const QTimeZone &local)
{
    const auto t = propertyTime(root, p);
    if (!t || seconds == 0)
        return;
    const icalproperty_kind kind = icalproperty_isa(p);
    icalproperty *moved = timeProperty(kind, toUtc(*t, local).addSecs(seconds), t->zone, local, t->isDate());
    icalcomponent_remove_property(c, p);
    icalproperty_free(p);
    icalcomponent_add_property(c, moved);
}

void shiftAll(icalcomponent *root, icalcomponent *c, icalproperty_kind kind, qint64 seconds, const QTimeZone &local)
{
    for (icalproperty *p : properties(c, kind))
        shiftProperty(root, c, p, seconds, local);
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
void endRulesBefore(icalcomponent *master, const QDateTime &occurrence, const Time &start, const QTimeZone &local)
{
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

} // namespace

QByteArray newEventFile(const CalendarEvent &event, const QString &uid, const QTimeZone &local)
{
    initialiseLibical();
    Tree tree(newCalendar());
    const Zone form = localForm(local);
    icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    setUid(vevent, uid);
    icalcomponent_add_property(vevent, icalproperty_new_created(utcFields(QDateTime::currentDateTimeUtc())));
    setFields(vevent, event, form, local);
    setRules(vevent, event.recurrenceRules);
    if (!event.isAllDay)
        addVtimezone(tree.root, form, event.startDate);
    icalcomponent_add_component(tree.root, vevent);
    return serialise(tree.root);
}

std::variant<WriteOutcome, QString> saveIntoFile(const QByteArray &current, const CalendarEvent &event,
                                                 CalendarSpan span, const QString &newUid, const QTimeZone &local,
                                                 int maxIterationsPerRule)
{
    initialiseLibical();
    auto parsed = parseEventFile(current);
    if (auto *error = std::get_if<QString>(&parsed))
        return *error;
    const EventFile &file = std::get<EventFile>(parsed);
    Tree tree;
    if (auto failure = openTree(current, tree))
        return *failure;
    Events events = eventsOf(tree.root);
    if (!events.master)
        return QStringLiteral("the file holds no event to change");

    WriteOutcome out;
    out.saved = event;
    out.saved.isDetached = false;
    const Zone form = formFor(event, file.master.start, local);
    if (!event.isAllDay)
        addVtimezone(tree.root, form, event.startDate);

    if (!file.master.repeats()) {
        setFields(events.master, event, form, local);
        setRules(events.master, event.recurrenceRules);
        out.saved.occurrenceDate = event.hasRecurrenceRules() ? std::optional(event.startDate) : std::nullopt;
        out.contents = serialise(tree.root);
        return out;
    }

    const QDateTime masterStart = toUtc(file.master.start, local);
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
            icalcomponent_add_property(override, timeProperty(ICAL_RECURRENCEID_PROPERTY, occurrence,
                                                              file.master.start.zone, local,
                                                              file.master.start.isDate()));
            icalcomponent_add_component(tree.root, override);
        }
        setFields(override, event, form, local);
        out.saved.isDetached = true;
        out.saved.occurrenceDate = occurrence;
        out.contents = serialise(tree.root);
        return out;
    }

    if (first) {
        // The whole series.
        setFields(events.master, event, form, local);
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
            shiftAll(tree.root, events.master, ICAL_EXDATE_PROPERTY, delta, local);
            shiftAll(tree.root, events.master, ICAL_RDATE_PROPERTY, delta, local);
            for (icalcomponent *o : events.overrides)
                shiftAll(tree.root, o, ICAL_RECURRENCEID_PROPERTY, delta, local);
            out.saved.occurrenceDate = event.startDate;
        }
        out.contents = serialise(tree.root);
        return out;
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
            const int before = countOccurrencesBefore(file, occurrence, local, maxIterationsPerRule);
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
    setFields(head, event, form, local);
    setRules(head, newRules);

    const auto movedExdates = takeFrom(tree.root, events.master, ICAL_EXDATE_PROPERTY, occurrence, local);
    const auto movedRdates = takeFrom(tree.root, events.master, ICAL_RDATE_PROPERTY, occurrence, local);
    endRulesBefore(events.master, occurrence, file.master.start, local);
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
            shiftProperty(tree.root, head, p, delta, local);
        }
        for (icalproperty *p : movedRdates) {
            icalcomponent_add_property(head, p);
            shiftProperty(tree.root, head, p, delta, local);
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
        shiftAll(tree.root, o, ICAL_RECURRENCEID_PROPERTY, delta, local);
        icalcomponent_add_component(split.root, o);
    }
    if (!event.isAllDay)
        addVtimezone(split.root, form, event.startDate);

    out.contents = serialise(tree.root);
    out.splitOff = std::make_pair(newUid, serialise(split.root));
    out.saved.calendarItemIdentifier = newUid;
    out.saved.recurrenceRules = newRules;
    out.saved.occurrenceDate = newRules.empty() ? std::nullopt : std::optional(event.startDate);
    return out;
}

std::variant<WriteOutcome, QString> removeFromFile(const QByteArray &current, const CalendarEvent &event,
                                                   CalendarSpan span, const QTimeZone &local)
{
    initialiseLibical();
    auto parsed = parseEventFile(current);
    if (auto *error = std::get_if<QString>(&parsed))
        return *error;
    const EventFile &file = std::get<EventFile>(parsed);
    WriteOutcome out;
    out.saved = event;
    if (!file.master.repeats())
        return out; // the file goes

    Tree tree;
    if (auto failure = openTree(current, tree))
        return *failure;
    Events events = eventsOf(tree.root);
    if (!events.master)
        return QStringLiteral("the file holds no event to change");

    const QDateTime masterStart = toUtc(file.master.start, local);
    const QDateTime occurrence = event.occurrenceDate.value_or(masterStart);
    if (span == CalendarSpan::FutureEvents && occurrence <= masterStart)
        return out; // from the first occurrence on: the whole series

    for (icalcomponent *o : events.overrides) {
        const auto id = recurrenceIdOf(tree.root, o, local);
        const bool gone = span == CalendarSpan::ThisEvent ? id == occurrence : (id && *id >= occurrence);
        if (gone) {
            icalcomponent_remove_component(tree.root, o);
            icalcomponent_free(o);
        }
    }
    if (span == CalendarSpan::ThisEvent) {
        icalcomponent_add_property(events.master, timeProperty(ICAL_EXDATE_PROPERTY, occurrence, file.master.start.zone,
                                                               local, file.master.start.isDate()));
    } else {
        for (icalproperty *p : takeFrom(tree.root, events.master, ICAL_EXDATE_PROPERTY, occurrence, local))
            icalproperty_free(p);
        for (icalproperty *p : takeFrom(tree.root, events.master, ICAL_RDATE_PROPERTY, occurrence, local))
            icalproperty_free(p);
        endRulesBefore(events.master, occurrence, file.master.start, local);
    }
    touch(events.master);
    out.contents = serialise(tree.root);
    return out;
}

} // namespace tollis::platform::ics
