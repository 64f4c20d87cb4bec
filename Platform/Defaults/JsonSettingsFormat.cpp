/*
 * Converts a map of settings to and from a JSON object with nlohmann::json, keeping types that a
 * plain text format would lose. encode and canStore pass each value through toJson, which refuses
 * non-finite doubles, unknown types and containers at maxDepth, so anything written stays within
 * what decode accepts. decode parses with a callback that stops at maxDepth before fromJson
 * recurses, then rebuilds QVariants from the parsed tree. Bytes make the round trip as a
 * one-member object tagged with kDataTag that holds base64. Warnings go to the tollis.defaults
 * logging category.
 */
#include "JsonSettingsFormat.h"

#include <QLoggingCategory>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tollis::platform {

Q_LOGGING_CATEGORY(lcDefaults, "tollis.defaults")

namespace {

using json = nlohmann::json;

// Bytes are stored as {"@data": "<base64>"} so that they read back as bytes,
// never as a text that happens to look like base64.
constexpr const char *kDataTag = "@data";

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// Returns false for values this format cannot keep; the key is then left out.
// `depth` is the level the value would stand at in the file (a setting's own
// value stands at level 1), so that nothing is written that would not read back.
bool toJson(const QVariant &value, json &out, int depth = 1)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out = value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        // Every signed width widens to qlonglong, and fromJson gives integers back as qlonglong,
        // so the original width is not kept.
        out = value.toLongLong();
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // On reading, unsigned values that fit qlonglong come back signed; only larger ones stay
        // qulonglong.
        out = value.toULongLong();
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinities have no JSON number form, so such a value is refused and its key is
        // left out.
        if (!std::isfinite(d))
            return false;
        out = d;
        return true;
    }
    case QMetaType::QString:
        out = utf8(value.toString());
        return true;
    case QMetaType::QByteArray:
        // A container at level maxDepth or deeper would trip the parser's limit in decode, so it
        // is refused here: with maxDepth 32, a list may stand at level 31 but not at level 32.
        if (depth >= JsonSettingsFormat::maxDepth)
            return false;
        out = json::object({{kDataTag, value.toByteArray().toBase64().toStdString()}});
        return true;
    case QMetaType::QStringList: {
        if (depth >= JsonSettingsFormat::maxDepth)
            return false;
        out = json::array();
        for (const QString &item : value.toStringList())
            out.push_back(utf8(item));
        return true;
    }
    case QMetaType::QVariantList: {
        if (depth >= JsonSettingsFormat::maxDepth)
            return false;
        out = json::array();
        for (const QVariant &item : value.toList()) {
            json element;
            // One element that cannot be stored makes the whole list unstorable, so a list is
            // never written with items silently dropped.
            if (!toJson(item, element, depth + 1))
                return false;
            out.push_back(std::move(element));
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        if (depth >= JsonSettingsFormat::maxDepth)
            return false;
        out = json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            json element;
            if (!toJson(it.value(), element, depth + 1))
                return false;
            out[utf8(it.key())] = std::move(element);
        }
        return true;
    }
    default:
        return false;
    }
}

// A null member reads as absent.
QVariant fromJson(const json &value)
{
    // Null and any other type not handled here fall to the default case and give an invalid
    // QVariant, which callers drop.
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
        return QVariant::fromValue<qlonglong>(value.get<std::int64_t>());
    case json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        // For example, 5 written from an int or from a uint both read back as qlonglong 5; only
        // values above 9223372036854775807 stay qulonglong.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qlonglong>::max()))
            return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(u));
        return QVariant::fromValue<qulonglong>(u);
    }
    case json::value_t::number_float:
        return value.get<double>();
    case json::value_t::string:
        return fromUtf8(value.get<std::string>());
    case json::value_t::array: {
        // An array becomes a QStringList only when every item is text. An empty array counts as
        // all text, so an empty list reads back as a QStringList, while ["a", 1] becomes a
        // QVariantList.
        bool allText = true;
        for (const json &item : value)
            allText = allText && item.is_string();
        if (allText) {
            QStringList list;
            list.reserve(qsizetype(value.size()));
            for (const json &item : value)
                list.append(fromUtf8(item.get<std::string>()));
            return list;
        }
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const json &item : value)
            list.append(fromJson(item));
        return list;
    }
    case json::value_t::object: {
        // Only an object whose single member is kDataTag with a string value is read as bytes; any
        // extra member makes it an ordinary map.
        if (value.size() == 1 && value.contains(kDataTag) && value.at(kDataTag).is_string()) {
            const QByteArray encoded = QByteArray::fromStdString(value.at(kDataTag).get<std::string>());
            // Invalid base64 gives an invalid QVariant, so the entry is dropped instead of being
            // read as garbled bytes.
            auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                return *decoded;
            return {};
        }
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            QVariant element = fromJson(it.value());
            // Nested null or undecodable members are left out of the map, the same way top-level
            // keys are.
            if (element.isValid())
                map.insert(fromUtf8(it.key()), element);
        }
        return map;
    }
    default:
        return {};
    }
}

} // namespace

std::optional<QVariantMap> JsonSettingsFormat::decode(const QByteArray &bytes)
{
    // Empty or whitespace-only bytes count as a file with no settings, not as a parse error.
    if (bytes.trimmed().isEmpty())
        return QVariantMap();
    // The parser itself keeps its own stack; the callback stops a deep file
    // before anything recursive (conversion, destruction) meets it.
    bool tooDeep = false;
    const json::parser_callback_t depthLimit = [&tooDeep](int depth, json::parse_event_t event, json &) {
        // The top-level object starts at depth 0, so a setting's own container starts at depth 1,
        // the same numbering toJson uses. Returning false discards that container.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    json document;
    try {
        // With exceptions switched off, a syntax error gives a discarded value, which is checked
        // below, instead of a throw.
        document = json::parse(bytes.constBegin(), bytes.constEnd(), depthLimit, false);
    } catch (const std::exception &error) {
        qCWarning(lcDefaults) << "settings file could not be parsed:" << error.what();
        return std::nullopt;
    }
    if (tooDeep) {
        qCWarning(lcDefaults) << "settings file nests deeper than" << maxDepth << "levels";
        return std::nullopt;
    }
    // A top-level array or scalar is rejected, because settings must be keyed.
    if (document.is_discarded() || !document.is_object()) {
        qCWarning(lcDefaults) << "settings file is not a JSON object";
        return std::nullopt;
    }
    QVariantMap map;
    for (auto it = document.begin(); it != document.end(); ++it) {
        QVariant value = fromJson(it.value());
        if (value.isValid())
            map.insert(fromUtf8(it.key()), value);
    }
    return map;
}

// An invalid QVariant is never storable, and any exception thrown during conversion also counts as
// unstorable.
bool JsonSettingsFormat::canStore(const QVariant &value)
{
    try {
        json ignored;
        return value.isValid() && toJson(value, ignored);
    } catch (const std::exception &) {
        return false;
    }
}

std::optional<QByteArray> JsonSettingsFormat::encode(const QVariantMap &map)
{
    try {
        json document = json::object();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            json value;
            // Invalid values are skipped without a warning, unlike values of unsupported types,
            // which are logged below.
            if (!it.value().isValid())
                continue;
            if (!toJson(it.value(), value)) {
                qCWarning(lcDefaults) << "setting" << it.key() << "has a type that cannot be stored:"
                                      << it.value().metaType().name();
                continue;
            }
            document[utf8(it.key())] = std::move(value);
        }
        // The output is indented by two spaces and ends in a newline. An exception from dump, such
        // as one for text that is not valid UTF-8, is caught below and gives nothing.
        return QByteArray::fromStdString(document.dump(2) + "\n");
    } catch (const std::exception &error) {
        qCWarning(lcDefaults) << "settings could not be encoded:" << error.what();
        return std::nullopt;
    }
}

} // namespace tollis::platform
