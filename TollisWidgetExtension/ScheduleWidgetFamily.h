#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace tollis::widget {

// The size a placed widget has. The host offers the three system families;
// `systemExtraLarge` stands for any other family a host might give, which
// the views draw with their general values.
enum class ScheduleWidgetFamily { systemSmall, systemMedium, systemLarge, systemExtraLarge };

namespace ScheduleWidgetFamilies {

// "small", "medium" or "large" (the command-line names); nothing otherwise.
[[nodiscard]] std::optional<ScheduleWidgetFamily> fromName(const QString &name);
[[nodiscard]] QString name(ScheduleWidgetFamily family);
// The window size of a family: 170×170, 364×170 or 364×382 (the large size
// for any other family).
[[nodiscard]] QSize windowSize(ScheduleWidgetFamily family);

} // namespace ScheduleWidgetFamilies

} // namespace tollis::widget
