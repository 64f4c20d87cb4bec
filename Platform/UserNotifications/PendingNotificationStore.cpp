/*
 * Reads and writes the pending-notifications file, a version-stamped JSON object holding the
 * authorisation flag and a list of request entries. Decoding checks the whole text with nlohmann
 * and splits it into raw entry texts with a bracket-counting walk. Each entry is then decoded with
 * Qt's parser, and any entry that fails is kept verbatim as unreadable. Encoding writes decoded
 * requests as compact Qt JSON, with unreadable ones byte for byte after them. read() and update()
 * take the lock file before loadLocked() gives a state or a refusal; update() writes back
 * atomically only when the edit asks for it.
 */
#include "PendingNotificationStore.h"

#include "Paths/AtomicFile.h"
#include "UserNotifications/FileLock.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tollis::platform {

namespace {

Q_LOGGING_CATEGORY(lcStore, "tollis.usernotifications")

constexpr int kVersion = 1;

// Calendar triggers are stored as their six wall-clock fields, not as a moment, so reading them
// back after a time-zone change keeps the wall clock; interval triggers keep their fire date as
// UTC ISO text with milliseconds.
QJsonObject encodeTrigger(const NotificationTrigger &trigger)
{
    if (const auto *calendar = std::get_if<CalendarNotificationTrigger>(&trigger)) {
        return {{"type", "calendar"},
                {"year", calendar->date.year()},
                {"month", calendar->date.month()},
                {"day", calendar->date.day()},
                {"hour", calendar->time.hour()},
                {"minute", calendar->time.minute()},
                {"second", calendar->time.second()}};
    }
    const auto &interval = std::get<TimeIntervalNotificationTrigger>(trigger);
    return {{"type", "timeInterval"},
            {"interval", interval.interval},
            {"fireDate", interval.fireDate.toUTC().toString(Qt::ISODateWithMs)}};
}

// Accepts only a JSON number that survives the round trip through int: 5 gives 5, while 5.5 fails
// because 5 differs from 5.5, and a string "5" or a missing key fails the isDouble check.
std::optional<int> intField(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != static_cast<double>(static_cast<int>(number)))
        return std::nullopt;
    return static_cast<int>(number);
}

// A missing or non-object trigger arrives as an empty object, whose empty type matches neither
// branch and gives nothing.
std::optional<NotificationTrigger> decodeTrigger(const QJsonObject &object)
{
    const QString type = object.value(QLatin1String("type")).toString();
    if (type == QLatin1String("calendar")) {
        const auto year = intField(object, "year"), month = intField(object, "month"), day = intField(object, "day");
        const auto hour = intField(object, "hour"), minute = intField(object, "minute"),
                   second = intField(object, "second");
        if (!year || !month || !day || !hour || !minute || !second)
            return std::nullopt;
        // Out-of-range fields build invalid values rather than failing, such as month 2 with day
        // 30, or hour 24; the check below turns these into nothing.
        CalendarNotificationTrigger trigger{QDate(*year, *month, *day), QTime(*hour, *minute, *second)};
        if (!trigger.date.isValid() || !trigger.time.isValid())
            return std::nullopt;
        return trigger;
    }
    if (type == QLatin1String("timeInterval")) {
        const QJsonValue interval = object.value(QLatin1String("interval"));
        const QDateTime fireDate =
            QDateTime::fromString(object.value(QLatin1String("fireDate")).toString(), Qt::ISODateWithMs);
        if (!interval.isDouble() || !fireDate.isValid())
            return std::nullopt;
        return TimeIntervalNotificationTrigger{interval.toDouble(), fireDate.toUTC()};
    }
    return std::nullopt;
}

// The sound key is written only when a sound is set, so its absence reads back as silent.
QJsonObject encodeRequest(const NotificationRequest &request)
{
    QJsonObject content{{"title", request.content.title},
                        {"body", request.content.body},
                        {"userInfo", request.content.userInfo}};
    if (request.content.sound) {
        const NotificationSound &sound = *request.content.sound;
        content.insert(QStringLiteral("sound"),
                       sound.kind == NotificationSound::Kind::Named
                           ? QJsonObject{{"kind", "named"}, {"name", sound.name}}
                           : QJsonObject{{"kind", "default"}});
    }
    return {{"identifier", request.identifier}, {"content", content}, {"trigger", encodeTrigger(request.trigger)}};
}

// Strict on every field: a wrong type, an empty identifier or an unknown sound kind rejects the
// whole entry, which decode() then keeps as unreadable text.
std::optional<NotificationRequest> decodeRequest(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue identifier = object.value(QLatin1String("identifier"));
    const QJsonValue contentValue = object.value(QLatin1String("content"));
    if (!identifier.isString() || identifier.toString().isEmpty() || !contentValue.isObject())
        return std::nullopt;
    const auto trigger = decodeTrigger(object.value(QLatin1String("trigger")).toObject());
    if (!trigger)
        return std::nullopt;

    const QJsonObject content = contentValue.toObject();
    const QJsonValue title = content.value(QLatin1String("title"));
    const QJsonValue body = content.value(QLatin1String("body"));
    const QJsonValue userInfo = content.value(QLatin1String("userInfo"));
    // userInfo may be missing, and toObject() then reads it as an empty object, but any other
    // type, null included, rejects the entry.
    if (!title.isString() || !body.isString() || !(userInfo.isObject() || userInfo.isUndefined()))
        return std::nullopt;

    NotificationRequest request{identifier.toString(), {title.toString(), body.toString(), {}, userInfo.toObject()},
                                *trigger};
    const QJsonValue sound = content.value(QLatin1String("sound"));
    if (sound.isObject()) {
        const QString kind = sound.toObject().value(QLatin1String("kind")).toString();
        if (kind == QLatin1String("named"))
            request.content.sound = NotificationSound::named(sound.toObject().value(QLatin1String("name")).toString());
        else if (kind == QLatin1String("default"))
            request.content.sound = NotificationSound::defaultSound();
        else
            return std::nullopt;
    } else if (!sound.isUndefined()) {
        // A sound key that is present but not an object, even null, rejects the entry.
        return std::nullopt;
    }
    return request;
}

// The file is split into its entries by position rather than parsed
// whole: Qt's parser refuses a whole document when one entry nests too
// deeply, and a value taken from nlohmann and written back would not be the
// text that was read. The walk below runs only over text that nlohmann's
// accept() passed as JSON, so it needs no error handling of its own; it
// keeps no stack, so no nesting depth can exhaust one.

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray &text, qsizetype i)
{
    while (i < text.size() && isJsonSpace(text.at(i)))
        ++i;
    return i;
}

// Where the string starting with the quote at `i` ends (one past its
// closing quote).
qsizetype stringEnd(const QByteArray &text, qsizetype i)
{
    // A backslash skips the byte after it, so an escaped quote does not end the string: for "a\"b"
    // the quote at index 3 is skipped and 6 is returned.
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == '\\')
            ++i;
        else if (text.at(i) == '"')
            return i + 1;
    }
    return text.size();
}

// Where the value starting at `i` ends.
qsizetype valueEnd(const QByteArray &text, qsizetype i)
{
    if (i >= text.size())
        return i;
    const char first = text.at(i);
    if (first == '"')
        return stringEnd(text, i);
    // Numbers, true, false and null run up to the next whitespace, comma or closing bracket.
    if (first != '{' && first != '[') {
        while (i < text.size() && !isJsonSpace(text.at(i)) && text.at(i) != ',' && text.at(i) != ']'
               && text.at(i) != '}')
            ++i;
        return i;
    }
    // Strings are skipped whole so brackets inside them are not counted; for [{}, [1]] the depth
    // goes 1, 2, 1, 2, 1, 0 and the result is one past the last bracket.
    qsizetype depth = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            i = stringEnd(text, i);
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
        ++i;
    }
    return i;
}

// The values of the object or array `container` (its text starting with
// its bracket), in order, each with its key (empty in an array) as raw text.
QList<std::pair<QByteArray, QByteArray>> children(const QByteArray &container)
{
    QList<std::pair<QByteArray, QByteArray>> result;
    // The text starts with the container's bracket, so the scan begins at index 1 and stops at the
    // closing bracket.
    const bool object = container.startsWith('{');
    qsizetype i = skipSpace(container, 1);
    while (i < container.size() && container.at(i) != '}' && container.at(i) != ']') {
        QByteArray key;
        if (object) {
            const qsizetype keyEnd = stringEnd(container, i);
            key = container.mid(i, keyEnd - i);
            i = skipSpace(container, skipSpace(container, keyEnd) + 1); // past the colon
        }
        const qsizetype end = valueEnd(container, i);
        if (end <= i)
            break; // cannot happen in valid JSON; never loop on it
        result.append({key, container.mid(i, end - i)});
        i = skipSpace(container, end);
        if (i < container.size() && container.at(i) == ',')
            i = skipSpace(container, i + 1);
    }
    return result;
}

nlohmann::json parseSmall(const QByteArray &text)
{
    // Parses with exceptions turned off: bad text gives a discarded value, which fails every is_*
    // check the callers make.
    return nlohmann::json::parse(text.cbegin(), text.cend(), nullptr, false);
}

std::optional<QString> stringValue(const QByteArray &text)
{
    // Decoding through nlohmann resolves escape sequences, so a key spelled with escapes still
    // compares equal to its plain name.
    if (!text.startsWith('"'))
        return std::nullopt;
    const nlohmann::json value = parseSmall(text);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// The member `name` of the object text `object`; the last one when it is
// there twice, as a JSON reader would take it.
std::optional<QByteArray> member(const QList<std::pair<QByteArray, QByteArray>> &members, QLatin1String name)
{
    std::optional<QByteArray> found;
    for (const auto &[key, value] : members) {
        if (stringValue(key) == name)
            found = value;
    }
    return found;
}

// Salvages the identifier of an undecodable entry so that entry can still be replaced or removed
// by identifier; a non-object entry, or an identifier that is not text, leaves it empty.
PendingNotificationStore::UnreadableRequest unreadableRequest(const QByteArray &json)
{
    PendingNotificationStore::UnreadableRequest entry{{}, json};
    if (json.startsWith('{')) {
        if (const auto identifier = member(children(json), QLatin1String("identifier")))
            entry.identifier = stringValue(*identifier).value_or(QString());
    }
    return entry;
}

} // namespace

void PendingNotificationStore::State::put(NotificationRequest request)
{
    // Dropping unreadable entries with the same identifier first keeps an old undecodable copy
    // from being written beside the new request.
    unreadable.removeIf([&](const UnreadableRequest &entry) { return entry.identifier == request.identifier; });
    auto it = std::find_if(pending.begin(), pending.end(),
                           [&](const NotificationRequest &r) { return r.identifier == request.identifier; });
    // Replacing in place keeps an updated request at its position; a new one goes at the end.
    if (it != pending.end())
        *it = std::move(request);
    else
        pending.append(std::move(request));
}

qsizetype PendingNotificationStore::State::remove(const QStringList &identifiers)
{
    // removeIf returns counts, so the sum is the total removed from both lists. An unreadable
    // entry with no identifier is never removed here, even when the list holds an empty string.
    return pending.removeIf([&](const NotificationRequest &r) { return identifiers.contains(r.identifier); })
        + unreadable.removeIf([&](const UnreadableRequest &entry) {
              return !entry.identifier.isEmpty() && identifiers.contains(entry.identifier);
          });
}

PendingNotificationStore::PendingNotificationStore(QString path)
    : m_path(std::move(path))
{
}

// One entry a line, readable ones as Qt writes them and unreadable ones as
// they were read, after them.
QByteArray PendingNotificationStore::encode(const State &state)
{
    QByteArrayList entries;
    // Decoded requests are re-encoded from their values, so their text may differ from what was
    // read, unlike unreadable entries.
    for (const NotificationRequest &request : state.pending)
        entries.append(QJsonDocument(encodeRequest(request)).toJson(QJsonDocument::Compact));
    for (const UnreadableRequest &entry : state.unreadable)
        entries.append(entry.json);
    // Writing the outer object as text lets unreadable entries go in byte for byte, one entry per
    // line.
    QByteArray text = "{\n    \"authorizationRequested\": ";
    text += state.authorizationRequested ? "true" : "false";
    text += ",\n    \"pending\": [";
    if (!entries.isEmpty())
        text += "\n        " + entries.join(",\n        ") + "\n    ";
    text += "],\n    \"version\": " + QByteArray::number(kVersion) + "\n}\n";
    return text;
}

std::variant<PendingNotificationStore::State, PendingNotificationStore::DecodeError>
PendingNotificationStore::decode(const QByteArray &data)
{
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    // The walk assumes valid JSON, so the whole text is checked first, and a syntax error in any
    // one entry makes the whole file Damaged.
    if (!text.startsWith('{') || !nlohmann::json::accept(text.cbegin(), text.cend()))
        return DecodeError::Damaged;
    const auto root = children(text);

    const auto version = member(root, QLatin1String("version"));
    const nlohmann::json versionValue = version ? parseSmall(*version) : nlohmann::json();
    // A missing version parses as null, so it counts as damaged like any other non-number.
    if (!versionValue.is_number())
        return DecodeError::Damaged;
    // With kVersion 1, a version of 2 or 1.5 gives NewerVersion, while 0 or -1 gives Damaged.
    if (versionValue.get<double>() > kVersion)
        return DecodeError::NewerVersion;
    if (versionValue.get<double>() != kVersion)
        return DecodeError::Damaged;

    const auto requested = member(root, QLatin1String("authorizationRequested"));
    const nlohmann::json requestedValue = requested ? parseSmall(*requested) : nlohmann::json();
    const auto pending = member(root, QLatin1String("pending"));
    // The flag must be a JSON boolean, not 0 or 1, and pending must be an array.
    if (!requestedValue.is_boolean() || !pending || !pending->startsWith('['))
        return DecodeError::Damaged;

    State state;
    state.authorizationRequested = requestedValue.get<bool>();
    // Each entry is parsed on its own: one that Qt's parser rejects, that is not an object, or
    // that decodeRequest refuses becomes unreadable without affecting the others.
    for (const auto &entry : children(*pending)) {
        const QByteArray &json = entry.second;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        std::optional<NotificationRequest> request;
        if (error.error == QJsonParseError::NoError && document.isObject())
            request = decodeRequest(document.object());
        if (request)
            state.pending.append(std::move(*request));
        else
            state.unreadable.append(unreadableRequest(json));
    }
    return state;
}

void PendingNotificationStore::reportUnreadable(const State &state) const
{
    std::lock_guard lock(m_reportedMutex);
    for (const UnreadableRequest &entry : state.unreadable) {
        // Entries are remembered by their exact text for each store object, so two identical
        // entries log once and an edited entry logs again.
        if (m_reported.contains(entry.json))
            continue;
        m_reported.insert(entry.json);
        qCWarning(lcStore).noquote() << "cannot read pending notification"
                                     << (entry.identifier.isEmpty() ? QStringLiteral("without an identifier")
                                                                    : entry.identifier)
                                     << "in" << m_path << "(written by a newer version, or damaged); it is kept as it is";
    }
}

std::variant<PendingNotificationStore::State, PendingNotificationStore::Outcome>
PendingNotificationStore::loadLocked() const
{
    // No file means a first run: an empty state, which update() may then write.
    if (!QFile::exists(m_path))
        return State{};
    const auto data = AtomicFile::read(m_path);
    if (!data) {
        // Present but unreadable: nothing is known, so nothing may be written
        // over it.
        qCWarning(lcStore) << "cannot read the pending notifications file" << m_path;
        return Outcome::Unavailable;
    }
    auto decoded = decode(*data);
    if (auto *state = std::get_if<State>(&decoded)) {
        reportUnreadable(*state);
        return std::move(*state);
    }
    if (std::get<DecodeError>(decoded) == DecodeError::NewerVersion) {
        // Written by a newer version, whose agent delivers it: what this one
        // wrote could lose what it does not understand.
        qCWarning(lcStore) << "the pending notifications file" << m_path
                           << "is of a newer format version; leaving it as it is";
        return Outcome::NewerVersion;
    }
    // Damaged: keep it for inspection and start empty rather than refuse to
    // run or overwrite what may still be recovered by hand.
    const QString aside =
        m_path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzzZ"));
    // The aside name carries the UTC time to the millisecond, so each damaged copy gets its own
    // name. When the rename fails, returning Unavailable keeps update() from writing an empty
    // state over the damaged file.
    if (!QFile::rename(m_path, aside)) {
        qCWarning(lcStore) << "pending notifications file is damaged and could not be moved aside:" << m_path;
        return Outcome::Unavailable;
    }
    qCWarning(lcStore) << "pending notifications file is damaged; moved it to" << aside << "and started empty";
    // After the move the path is free, so a following write in update() creates a fresh file
    // there.
    return State{};
}

std::optional<PendingNotificationStore::State> PendingNotificationStore::read() const
{
    const FileLock lock(lockPath());
    if (!lock.isLocked())
        return std::nullopt;
    auto loaded = loadLocked();
    if (auto *state = std::get_if<State>(&loaded))
        return std::move(*state);
    return std::nullopt;
}

PendingNotificationStore::Outcome PendingNotificationStore::update(const std::function<bool(State &)> &change) const
{
    const FileLock lock(lockPath());
    if (!lock.isLocked())
        return Outcome::Unavailable;
    auto loaded = loadLocked();
    auto *state = std::get_if<State>(&loaded);
    // A refusal from loadLocked, Unavailable or NewerVersion, returns before change runs, so the
    // callback sees only a state that may be written back.
    if (!state)
        return std::get<Outcome>(loaded);
    if (!change(*state))
        return Outcome::Unchanged;
    if (!AtomicFile::write(m_path, encode(*state))) {
        qCWarning(lcStore) << "could not write the pending notifications to" << m_path;
        return Outcome::WriteFailed;
    }
    return Outcome::Saved;
}

} // namespace tollis::platform
