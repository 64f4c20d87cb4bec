/*
 * Moves the stored day offset by the intent's step, then reports whether the platform accepted the
 * reload of all widget timelines.
 */
#include "ShowPreviousScheduleDayIntent.h"

#include "ScheduleWidgetDayOffsetStore.h"

#include <WidgetCenter/WidgetCenter.h>

namespace tollis::widget {

bool ShowPreviousScheduleDayIntent::perform() const
{
    ScheduleWidgetDayOffsetStore::step(step);
    return platform::WidgetCenter::reloadAllTimelines();
}

} // namespace tollis::widget
