#pragma once

#include <QString>

namespace tollis::widget {

// The day the widget shows, as whole days from today (0 today, -1
// yesterday), kept in "scheduleWidgetDayOffset.json" in the container the
// application and the widget share: one JSON number and nothing else ("3",
// "-2"). One value for every placed widget. Only the widget reads and
// writes it; the file is replaced whole, so a reader sees the earlier or the
// later value, never part of one. There is no fallback folder: without the
// container the offset reads 0 and a step writes nothing.
class ScheduleWidgetDayOffsetStore
{
public:
    ScheduleWidgetDayOffsetStore() = delete;

    // The largest distance from today the store keeps; also the days read
    // either side of now and the bound at which a chevron hides.
    static constexpr qint64 maxOffset = 10;
    static inline const QString appGroupIdentifier = QStringLiteral("group.tollis");
    static inline const QString fileName = QStringLiteral("scheduleWidgetDayOffset.json");

    // The stored offset as written, not clamped; 0 when the file is
    // missing, unreadable, or not one whole JSON number within 64 bits.
    [[nodiscard]] static qint64 load();
    // Stores `offset` clamped to -maxOffset … maxOffset, atomically. Whether
    // the file now holds it; a failure leaves the earlier file and is logged.
    static bool save(qint64 offset);
    // Moves the stored offset by `days` and stores the result (clamped);
    // returns what was stored. Values at the ends of the 64-bit range
    // saturate instead of wrapping.
    static qint64 step(qint64 days);

    // `stored` moved by `days`, saturating at the 64-bit ends, then clamped.
    [[nodiscard]] static qint64 stepped(qint64 stored, qint64 days);
    [[nodiscard]] static qint64 clamped(qint64 offset);

    // Where the file lives; empty when there is no container.
    [[nodiscard]] static QString filePath();
};

} // namespace tollis::widget
