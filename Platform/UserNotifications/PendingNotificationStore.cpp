#include "PendingNotificationStore.h"

#include "Paths/AtomicFile.h"
#include "UserNotifications/FileLock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace tollis::platform {

namespace {

Q_LOGGING_CATEGORY(lcStore, "tollis.usernotifications")

constexpr int kVersion = 1;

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

std::optional<NotificationTrigger> decodeTrigger(const QJsonObject &object)
{
    const QString type = object.value(QLatin1String("type")).toString();
    if (type == QLatin1String("calendar")) {
        const auto year = intField(object, "year"), month = intField(object, "month"), day = intField(object, "day");
        const auto hour = intField(object, "hour"), minute = intField(object, "minute"),
                   second = intField(object, "second");
        if (!year || !month || !day || !hour || !minute || !second)
            return std::nullopt;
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
        return std::nullopt;
    }
    return request;
}

} // namespace

PendingNotificationStore::PendingNotificationStore(QString path)
    : m_path(std::move(path))
{
}

QByteArray PendingNotificationStore::encode(const State &state)
{
    QJsonArray pending;
    for (const NotificationRequest &request : state.pending)
        pending.append(encodeRequest(request));
    const QJsonObject root{{"version", kVersion},
                           {"authorizationRequested", state.authorizationRequested},
                           {"pending", pending}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<PendingNotificationStore::State> PendingNotificationStore::decode(const QByteArray &data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QLatin1String("version"));
    const QJsonValue requested = root.value(QLatin1String("authorizationRequested"));
    const QJsonValue pending = root.value(QLatin1String("pending"));
    if (version.toInt(-1) != kVersion || !requested.isBool() || !pending.isArray())
        return std::nullopt;

    State state;
    state.authorizationRequested = requested.toBool();
    for (const QJsonValue &value : pending.toArray()) {
        auto request = decodeRequest(value);
        if (!request)
            return std::nullopt;
        state.pending.append(std::move(*request));
    }
    return state;
}

std::optional<PendingNotificationStore::State> PendingNotificationStore::loadLocked() const
{
    if (!QFile::exists(m_path))
        return State{};
    const auto data = AtomicFile::read(m_path);
    if (!data) {
        // Present but unreadable: nothing is known, so nothing may be written
        // over it.
        qCWarning(lcStore) << "cannot read the pending notifications file" << m_path;
        return std::nullopt;
    }
    if (auto state = decode(*data))
        return state;
    // Damaged: keep it for inspection and start empty rather than refuse to
    // run or overwrite what may still be recovered by hand.
    const QString aside =
        m_path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzzZ"));
    if (!QFile::rename(m_path, aside)) {
        qCWarning(lcStore) << "pending notifications file is damaged and could not be moved aside:" << m_path;
        return std::nullopt;
    }
    qCWarning(lcStore) << "pending notifications file is damaged; moved it to" << aside << "and started empty";
    return State{};
}

std::optional<PendingNotificationStore::State> PendingNotificationStore::read() const
{
    const FileLock lock(lockPath());
    if (!lock.isLocked())
        return std::nullopt;
    return loadLocked();
}

PendingNotificationStore::Outcome PendingNotificationStore::update(const std::function<bool(State &)> &change) const
{
    const FileLock lock(lockPath());
    if (!lock.isLocked())
        return Outcome::Unavailable;
    std::optional<State> state = loadLocked();
    if (!state)
        return Outcome::Unavailable;
    if (!change(*state))
        return Outcome::Unchanged;
    if (!AtomicFile::write(m_path, encode(*state))) {
        qCWarning(lcStore) << "could not write the pending notifications to" << m_path;
        return Outcome::WriteFailed;
    }
    return Outcome::Saved;
}

} // namespace tollis::platform
