#pragma once

#include "APIResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>

// JSON conventions of the backend: keys exactly as the records name them,
// dates as ISO 8601 internet date-time text (written in UTC to the whole
// second with "Z"; read with "Z" or a numeric offset, no fractions).
// Decoders are strict: a missing key, a null or a wrong type fails.

namespace nlohmann {

template<>
struct adl_serializer<QString>
{
    static void to_json(json &j, const QString &value) { j = value.toStdString(); }
    // Strict: only a JSON string reads as text (null or a number throws).
    static void from_json(const json &j, QString &value) { value = QString::fromStdString(j.get<std::string>()); }
};

template<>
struct adl_serializer<QDateTime>
{
    static void to_json(json &j, const QDateTime &value);
    // Throws nlohmann::json::other_error for text that is not such a date.
    static void from_json(const json &j, QDateTime &value);
};

template<typename T>
struct adl_serializer<std::optional<T>>
{
    static void to_json(json &j, const std::optional<T> &value)
    {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    static void from_json(const json &j, std::optional<T> &value)
    {
        if (j.is_null())
            value.reset();
        else
            value = j.get<T>();
    }
};

} // namespace nlohmann

namespace tollis::networking {

// Writes `value` under `key` only when present: absent optionals are left
// out of bodies, never sent as null.
template<typename T>
void putOptional(nlohmann::json &j, const char *key, const std::optional<T> &value)
{
    if (value)
        j[key] = *value;
}

// Reads an optional member: absent or null reads as nothing; any other
// wrong type throws like a required member.
template<typename T>
[[nodiscard]] std::optional<T> getOptional(const nlohmann::json &j, const char *key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return it->template get<T>();
}

// ISO 8601 text of a date in UTC to the whole second, "2026-01-02T03:04:05Z".
[[nodiscard]] QString iso8601(const QDateTime &value);
// The date of strict ISO 8601 text, or an invalid date.
[[nodiscard]] QDateTime parseIso8601(const QString &text);

template<typename Body>
[[nodiscard]] std::optional<std::string> encodeJson(const Body &body)
{
    try {
        const nlohmann::json j = body;
        return j.dump();
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

template<typename T>
[[nodiscard]] APIResult<T> decodeJson(const QByteArray &bytes)
{
    try {
        const auto j = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
        return j.template get<T>();
    } catch (const nlohmann::json::exception &e) {
        return APIError::decoding(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        // A record's own reader may fail in its own way; still no crash.
        return APIError::decoding(QString::fromUtf8(e.what()));
    }
}

} // namespace tollis::networking
