#pragma once

#include <QSettings>

namespace tollis::platform {

// A QSettings file format that keeps value types: text, integers, doubles,
// booleans, lists (a list of text stays a list of text, also with one or no
// item), nested maps and data (bytes, kept as tagged base64). Plain INI
// files turn a one-item list into a text and data into a text, which the
// stores built on top cannot tell apart from what they wrote.
class JsonSettingsFormat
{
public:
    JsonSettingsFormat() = delete;

    // The registered format ("json" files), registered on first use.
    [[nodiscard]] static QSettings::Format format();

    // The encoding used by the format, for tests and tools.
    static bool read(QIODevice &device, QSettings::SettingsMap &map);
    static bool write(QIODevice &device, const QSettings::SettingsMap &map);
    // Whether a value has a type (and, for numbers, a value) the format keeps.
    [[nodiscard]] static bool canStore(const QVariant &value);
};

} // namespace tollis::platform
