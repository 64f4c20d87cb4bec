import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One name field of the account form: its label above, a plain single-line
// field in the settings box, the label also as the placeholder and as the
// field's accessible name.
ColumnLayout {
    id: root

    required property string labelKey
    property alias text: field.text
    readonly property alias field: field

    signal edited(string text)
    signal accepted()

    Layout.fillWidth: true
    spacing: 6

    SettingsText {
        text: qsTrId(root.labelKey)
        textStyle: "subheadline"
        secondary: true
        Accessible.ignored: true
    }

    TextField {
        id: field
        objectName: root.objectName + "Input"
        Layout.fillWidth: true
        placeholderText: qsTrId(root.labelKey)
        leftPadding: 10
        rightPadding: 10
        topPadding: 8
        bottomPadding: 8
        selectByMouse: true
        Accessible.name: qsTrId(root.labelKey)
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()

        background: SettingsFieldBox {
            highlighted: field.activeFocus
        }
    }
}
