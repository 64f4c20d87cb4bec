#pragma once

#include <QtGlobal>

namespace tollis::widget {

// The next-day chevron's action: steps the stored day offset one day
// forward (kept within the store's bounds) and asks every running widget to
// rebuild. Synchronous file work: the host runs it on a worker thread, one
// intent after another.
class ShowNextScheduleDayIntent
{
public:
    // The title's localisation key (the chevron's accessible name).
    static constexpr const char *titleKey = "schedule-widget-next-day";
    static constexpr qint64 step = 1;

    // Whether the rebuild request reached the other widgets; when it did
    // not (no container), the caller rebuilds its own widget itself.
    [[nodiscard]] bool perform() const;
};

} // namespace tollis::widget
