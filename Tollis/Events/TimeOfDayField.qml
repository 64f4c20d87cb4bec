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
    // Formats the texts.
    required property CreateEventViewModel viewModel
    // The last text typed here was no time.
    property bool refused: false

    // The arrows changed the time.
    signal edited(int minuteOfDay)
    // A text was typed and the editor left (Tab, a click elsewhere) or
    // Return pressed: the form reads it or refuses it.
    signal typed(string text)

    from: 0
    to: 24 * 60 - 1
    stepSize: 5
    wrap: true
    editable: true
    value: minuteOfDay
    textFromValue: (value, locale) => field.viewModel.timeOfDayText(value)
    valueFromText: (text, locale) => field.viewModel.parseTimeOfDay(text, field.value)
    // Any text may be typed; the form judges it.
    validator: RegularExpressionValidator { regularExpression: /.{0,24}/ }
    inputMethodHints: Qt.ImhTime | Qt.ImhNoPredictiveText

    onValueModified: field.edited(field.value)

    // A refused text marks the field as well as the form's message.
    Rectangle {
        objectName: "timeOfDayFieldRefused"
        anchors.fill: parent
        visible: field.refused
        z: 3
        color: "transparent"
        radius: 2
        border.width: 2
        border.color: AppColor.readableTextOn("#FF3B30", field.palette.base, field.palette.window)
    }

    // The style's editor, with the field's name for the screen reader that
    // reads whatever has the focus, and the typed text handed to the form.
    contentItem: TextInput {
        z: 2
        text: field.displayText
        font: field.font
        color: field.palette.text
        selectionColor: field.palette.highlight
        selectedTextColor: field.palette.highlightedText
        horizontalAlignment: Qt.AlignHCenter
        verticalAlignment: Qt.AlignVCenter
        readOnly: !field.editable
        validator: field.validator
        inputMethodHints: field.inputMethodHints
        Accessible.name: field.Accessible.name
        Accessible.description: field.Accessible.description

        // The typed text goes to the form before the control reads it
        // itself (on the key's release or the focus change), so both agree.
        // Afterwards the editor shows the time the form keeps, also when it
        // refused the text (the form says what was refused).
        onEditingFinished: {
            const typedText = text
            if (typedText === field.displayText)
                return
            field.typed(typedText)
            text = Qt.binding(() => field.displayText)
        }

        // Arriving by keyboard, the whole time is selected, so typing
        // replaces it.
        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
        }
    }
}
