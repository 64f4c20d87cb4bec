#pragma once

#include <MeetRecurrenceFrequency.h>

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app::repeat {
Q_NAMESPACE
QML_NAMED_ELEMENT(RepeatOption)

// The choices of the event form's repeat picker, in the picker's order; a
// value is also its row in the picker.
enum class RepeatOption {
    Never,
    Day,
    Week,
    Month,
};
Q_ENUM_NS(RepeatOption)

} // namespace tollis::app::repeat

namespace tollis::app {

using repeat::RepeatOption;

// The four options in the picker's order.
[[nodiscard]] QList<RepeatOption> allRepeatOptions();
// The localisation key of the option's label.
[[nodiscard]] const char *labelKey(RepeatOption option);
// The frequency a meeting saved with `option` repeats by; the exact inverse
// of repeatOptionFor().
[[nodiscard]] meetings::MeetRecurrenceFrequency resolvedFrequency(RepeatOption option);
// The option a form opened on a meeting of `frequency` starts with.
[[nodiscard]] RepeatOption repeatOptionFor(meetings::MeetRecurrenceFrequency frequency);

} // namespace tollis::app
