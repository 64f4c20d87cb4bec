import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// A row that adds one named item in place: a plus symbol and a prompt; a
// click anywhere on the row (or Enter on it) opens a field. Return hands the
// trimmed name to the owner through add(), which the row waits for behind a
// spinner, and leaves the field open, empty and focused for the next name.
// Escape clears the field and closes it.
Item {
    id: root

    // The localisation key of the prompt.
    required property string placeholderKey
    property font font
    readonly property alias isEditing: rowState.isEditing
    readonly property alias isAdding: rowState.isAdding

    // The owner adds `title` and calls action.finish() once done.
    signal add(string title, PendingAction action)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 28)
    activeFocusOnTab: !rowState.isEditing
    Accessible.role: Accessible.Button
    Accessible.name: qsTrId(placeholderKey)
    Accessible.onPressAction: rowState.open()
    Keys.onReturnPressed: rowState.open()
    Keys.onEnterPressed: rowState.open()
    Keys.onSpacePressed: rowState.open()

    InlineAddRowState {
        id: rowState
        onAddRequested: (title, action) => root.add(title, action)
        onFocusRequested: field.forceActiveFocus()
    }

    TapHandler {
        onTapped: rowState.open()
    }

    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 8

        Item {
            implicitWidth: 18
            implicitHeight: 18

            SymbolIcon {
                anchors.fill: parent
                visible: !spinner.visible
                symbol: "plus.circle.fill"
                color: palette.highlight
            }

            SmallSpinner {
                id: spinner
                objectName: "addRowSpinner"
                anchors.centerIn: parent
                busy: rowState.isAdding
            }
        }

        TextField {
            id: field
            objectName: "addRowField"
            Layout.fillWidth: true
            visible: rowState.isEditing
            text: rowState.text
            onTextEdited: rowState.text = text
            placeholderText: qsTrId(root.placeholderKey)
            font: root.font
            padding: 0
            background: null
            onAccepted: rowState.commit()
            Keys.onEscapePressed: rowState.cancel()
        }

        Label {
            objectName: "addRowPrompt"
            Layout.fillWidth: true
            visible: !rowState.isEditing
            text: qsTrId(root.placeholderKey)
            elide: Text.ElideRight
            font: root.font
            color: palette.highlight
        }
    }

    // A focus frame while the closed row has the keyboard focus.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        color: "transparent"
        radius: 4
        border.color: palette.highlight
    }
}
