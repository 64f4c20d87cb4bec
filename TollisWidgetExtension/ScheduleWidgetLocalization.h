#pragma once

#include <QLocale>

namespace tollis::widget {

// Installs the widget's own texts and those of the meetings library for
// `locale`: Spanish for a Spanish locale, English otherwise. Call on the
// main thread once the application object exists; a later call replaces
// the tables.
class ScheduleWidgetLocalization
{
public:
    ScheduleWidgetLocalization() = delete;
    static bool install(const QLocale &locale = QLocale());
};

} // namespace tollis::widget
