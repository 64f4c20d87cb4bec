#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tollis::platform {

// The settings file's encoding, which keeps value types: text, integers,
// doubles, booleans, lists (a list of text stays a list of text, also with
// one or no item), nested maps and data (bytes, kept as tagged base64).
// Plain INI files turn a one-item list into a text and data into a text,
// which the stores built on top cannot tell apart from what they wrote.
class JsonSettingsFormat
{
public:
    JsonSettingsFormat() = delete;

    // How deeply values may nest in a readable file. Settings nest a level
    // or two; a deeper file is damaged or hostile, and reading it would
    // recurse once per level.
    static constexpr int maxDepth = 32;

    // The settings a file holds; empty bytes hold none. Nothing when the
    // bytes are not a JSON object or nest deeper than maxDepth.
    [[nodiscard]] static std::optional<QVariantMap> decode(const QByteArray &bytes);
    // The file's bytes for `map`; keys whose value cannot be kept are left
    // out and logged. Nothing when the encoding fails.
    [[nodiscard]] static std::optional<QByteArray> encode(const QVariantMap &map);
    // Whether a value has a type (and, for numbers, a value) the format keeps.
    [[nodiscard]] static bool canStore(const QVariant &value);
};

} // namespace tollis::platform
