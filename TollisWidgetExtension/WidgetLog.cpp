/*
 * Defines the logging category that WidgetLog.h declares.
 */
#include "WidgetLog.h"

namespace tollis::widget {

Q_LOGGING_CATEGORY(lcWidget, "tollis.ScheduleWidget")

} // namespace tollis::widget
