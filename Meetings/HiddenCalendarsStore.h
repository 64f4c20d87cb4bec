#pragma once

#include <QSet>
#include <QString>

namespace tollis::meetings {

// The calendars the user hid, kept as a JSON array of identifiers in
// "hiddenCalendarIdentifiers.json" in the container the application and the
// widget share. The application writes it; the widget only reads it.
class HiddenCalendarsStore
{
public:
    HiddenCalendarsStore() = delete;

    // The hidden identifiers; empty when the file is missing or is not a
    // JSON array of texts.
    [[nodiscard]] static QSet<QString> load();
    // Replaces the whole set atomically, then posts hiddenCalendarsDidChange
    // (also when the write failed; the old file then stays). Whether the
    // file now holds the set; a failure is logged.
    static bool save(const QSet<QString> &identifiers);
    // Removes the file; posts nothing. Whether no file is left (true when
    // there was none, or no container to hold one).
    static bool clear();

    static constexpr const char *appGroupIdentifier = "group.tollis";
    static constexpr const char *fileName = "hiddenCalendarIdentifiers.json";

    // The file's location; empty when the shared container cannot be used.
    [[nodiscard]] static QString filePath();
};

} // namespace tollis::meetings
