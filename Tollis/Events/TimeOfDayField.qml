import QtQuick
import QtQuick.Controls
import Tollis

// Our hour-and-minute editor (Qt Quick Controls has no time picker): the
// time of day in the locale's short form, stepped five minutes at a time
// with the arrows, the arrow keys or the wheel, or typed. It edits only the
// time; the form keeps the day.
SpinBox {
    id: field

    // Minutes after midnight.
    required property int minuteOfDay
    // Formats and reads the texts.
    required property CreateEventViewModel viewModel

    signal edited(int minuteOfDay)

    from: 0
    to: 24 * 60 - 1
    stepSize: 5
    wrap: true
    editable: true
    value: minuteOfDay
    textFromValue: (value, locale) => field.viewModel.timeOfDayText(value)
    valueFromText: (text, locale) => field.viewModel.parseTimeOfDay(text, field.value)
    // Any text may be typed; what does not read as a time restores the time.
    validator: RegularExpressionValidator { regularExpression: /.{0,24}/ }
    inputMethodHints: Qt.ImhTime | Qt.ImhNoPredictiveText

    onValueModified: field.edited(field.value)

    // A typed text that reads as no time, or as the same time, leaves the
    // value alone; show the value again rather than the text.
    Connections {
        target: field.contentItem
        ignoreUnknownSignals: true
        function onEditingFinished() {
            field.contentItem.text = field.textFromValue(field.value, field.locale)
        }
    }
}
