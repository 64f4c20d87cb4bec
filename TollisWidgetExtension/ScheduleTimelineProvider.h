#pragma once

#include "ScheduleWidgetController.h"
#include "ScheduleWidgetEntry.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace tollis::widget {

// Answers the host's requests for the schedule widget: a placeholder at
// once, or an entry for the stored day offset with a date to rebuild it.
// Keeps nothing between requests: the offset comes from its file and the
// meetings from the calendar folder every time. Synchronous apart from the
// placeholder; the host runs snapshot() and timeline() on a worker thread,
// and requests may overlap.
class ScheduleTimelineProvider
{
public:
    struct Options
    {
        QTimeZone calendar = QTimeZone::systemTimeZone();
        // The current moment; the clock when empty.
        std::function<QDateTime()> now;
    };

    // A timeline of one entry and the moment after which to rebuild it.
    struct Timeline
    {
        ScheduleWidgetEntry entry;
        QDateTime reloadDate;
    };

    // The time between an entry being finished and its rebuild.
    static constexpr qint64 reloadIntervalSeconds = 15 * 60;

    ScheduleTimelineProvider();
    explicit ScheduleTimelineProvider(Options options);

    // Now, no meetings, no error, offset 0; reads nothing.
    [[nodiscard]] ScheduleWidgetEntry placeholder() const;
    // The entry for the stored offset.
    [[nodiscard]] ScheduleWidgetEntry snapshot() const;
    // That entry, to be rebuilt 15 minutes after it was finished.
    [[nodiscard]] Timeline timeline() const;

    // `now` moved by `dayOffset` calendar days in `calendar`, so the time of
    // day stays across a daylight-saving change; `now` itself when that
    // date does not exist.
    [[nodiscard]] static QDateTime displayDate(const QDateTime &now, qint64 dayOffset, const QTimeZone &calendar);

private:
    [[nodiscard]] QDateTime currentMoment() const;

    Options m_options;
    ScheduleWidgetController m_controller;
};

} // namespace tollis::widget
