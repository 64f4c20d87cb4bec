#pragma once

#include <QLoggingCategory>

namespace tollis::widget {

// The widget's one logging category, "tollis.ScheduleWidget".
Q_DECLARE_LOGGING_CATEGORY(lcWidget)

} // namespace tollis::widget
