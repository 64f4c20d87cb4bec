import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// A row that adds one named item in place: a plus symbol and a prompt; a
// click anywhere on the row (or Return, Enter or Space on it) opens a
// field. Return hands the trimmed name to the owner through add(), which
// the row waits for behind a spinner, and leaves the field open, empty and
// focused for the next name; Return on a blank field and Escape close it
// back to the prompt, which keeps the keyboard focus. An owner that cannot
// add refuses with a reason, shown under the field that holds the name
// again.
Item {
    id: root

    // The localisation key of the prompt.
    required property string placeholderKey
    property font font
    readonly property alias isEditing: rowState.isEditing
    readonly property alias isAdding: rowState.isAdding
    readonly property alias refusal: rowState.refusal

    // The owner adds `title` and calls action.finish() once done, or
    // action.refuse(reason) when it cannot add at all.
    signal add(string title, PendingAction action)

    implicitWidth: column.implicitWidth
    implicitHeight: Math.max(column.implicitHeight, 28)
    // Out of the Tab chain while the field is open, once the keyboard has
    // gone into the field (Qt keeps a focused item in the chain).
    activeFocusOnTab: !rowState.isEditing || activeFocus
    // Looks as unavailable as it is, and reads so.
    opacity: enabled ? 1 : 0.45
    AccessibleEnabledState.reported: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTrId(placeholderKey)
    Accessible.onPressAction: rowState.open()
    Keys.onReturnPressed: rowState.open()
    Keys.onEnterPressed: rowState.open()
    Keys.onSpacePressed: rowState.open()

    InlineAddRowState {
        id: rowState
        onAddRequested: (title, action) => root.add(title, action)
        // An add that ends late takes the focus back only where no control
        // the user went to holds it.
        onFocusRequested: fromElsewhere => {
            if (fromElsewhere || KeyboardFocus.isFree(root))
                field.forceActiveFocus()
        }
        // Closed from the field: the prompt keeps the keyboard, so the next
        // Tab goes on from here.
        onIsEditingChanged: if (!isEditing && field.activeFocus) root.forceActiveFocus()
    }

    TapHandler {
        onTapped: rowState.open()
    }

    ColumnLayout {
        id: column
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 4

        RowLayout {
            id: row
            Layout.fillWidth: true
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
                Accessible.name: qsTrId(root.placeholderKey)
                Accessible.description: rowState.refusal
                onAccepted: rowState.commit()
                Keys.onEscapePressed: rowState.cancel()
                // The field handles Return itself and lets it go on to its
                // parent, which would open the row again: it ends here.
                Keys.priority: Keys.AfterItem
                Keys.onReturnPressed: event => event.accepted = true
                Keys.onEnterPressed: event => event.accepted = true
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

        // Why the name in the field was not added.
        Label {
            objectName: "addRowRefusal"
            Layout.fillWidth: true
            Layout.leftMargin: 18 + row.spacing
            visible: rowState.refusal.length > 0
            text: rowState.refusal
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Qt.application.font.pointSize * 0.9
            color: AppColor.warningText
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
