import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// A one-line text renamed in place. Showing, it is the text and a pencil
// button that appears while the pointer is over it or the keyboard is on
// it; the pencil, a double click or Return on the pencil opens a field with
// the text. Return, the check button or leaving the field commits: a
// trimmed, changed text goes to the owner through commit(), which the label
// waits for behind a spinner, the field read-only meanwhile (it keeps the
// keyboard). Escape leaves without saving. Ending an edit from the keyboard
// puts the keyboard on the pencil; the keys that end it go no further. The
// owner's new text shows only once the owner hands it in.
Item {
    id: root

    // The shown text (the owner's).
    required property string text
    // Whether the field is open; the owner may set it to open the field.
    property alias isEditing: labelState.isEditing
    readonly property alias isSaving: labelState.isSaving
    property font font
    property color color: palette.text
    property bool strikeout: false

    // The owner saves `text` and calls action.finish() once done.
    signal commit(string text, PendingAction action)

    implicitWidth: editRow.item ? editRow.implicitWidth : displayRow.implicitWidth
    implicitHeight: editRow.item ? editRow.implicitHeight : displayRow.implicitHeight

    InlineEditableLabelState {
        id: labelState
        text: root.text
        onCommitRequested: (text, action) => root.commit(text, action)
        onFocusRequested: if (editRow.item) editRow.item.field.forceActiveFocus()
        // The field goes with the edit: the keyboard stays on this label
        // unless the user took it elsewhere.
        onIsEditingChanged: if (!isEditing && KeyboardFocus.isFree(root)) Qt.callLater(root.focusPencil)
    }

    function focusPencil() {
        if (!labelState.isEditing && KeyboardFocus.isFree(root))
            pencil.forceActiveFocus(Qt.TabFocusReason)
    }

    RowLayout {
        id: displayRow
        objectName: "inlineLabelDisplay"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        visible: !labelState.isEditing
        spacing: 4

        HoverHandler {
            id: hover
        }

        Label {
            objectName: "inlineLabelText"
            Layout.fillWidth: true
            // Layouts round down to whole pixels: a fractional natural
            // width would elide a text that fits.
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: labelState.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.font
            color: root.color

            // The strike-through, in the text's colour (a font of the
            // owner's cannot take it without losing its own settings).
            Rectangle {
                objectName: "inlineLabelStrikeout"
                visible: root.strikeout
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 1
                width: Math.min(parent.contentWidth, parent.width)
                height: 1
                color: parent.color
            }

            TapHandler {
                onDoubleTapped: labelState.isEditing = true
            }
        }

        ToolButton {
            id: pencil
            objectName: "inlineLabelPencil"
            padding: 2
            opacity: hover.hovered || activeFocus ? 1 : 0
            // Unseen, it is out of the accessibility tree; Tab still reaches
            // it, and shows it.
            Accessible.ignored: !visible || opacity === 0
            // Off with a row being deleted, for a screen reader too.
            AccessibleEnabledState.reported: true
            display: AbstractButton.IconOnly
            icon.source: SystemSymbol.source("pencil")
            icon.color: palette.placeholderText
            icon.width: 12
            icon.height: 12
            Accessible.name: qsTrId("projects-edit-button")
            onClicked: labelState.isEditing = true
        }

        Item {
            Layout.fillWidth: true
        }
    }

    // Built only while editing: a list shows many labels and edits one.
    Loader {
        id: editRow
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        active: labelState.isEditing
        sourceComponent: RowLayout {
            readonly property Item field: field
            spacing: 6

            TextField {
                id: field
                objectName: "inlineLabelField"
                Layout.fillWidth: true
                text: labelState.draftText
                onTextEdited: labelState.draftText = text
                // Not disabled: a disabled field would drop the keyboard.
                readOnly: labelState.isSaving
                font: root.font
                leftPadding: 6
                rightPadding: 6
                topPadding: 3
                bottomPadding: 3
                placeholderText: ""
                //: %1 is the name being changed.
                Accessible.name: qsTrId("inline-label-field-name").arg(labelState.displayText)
                onAccepted: labelState.commit()
                Keys.onEscapePressed: labelState.cancel()
                // The field handles Return and lets it go on to the row
                // around, which would act on it (select the list): it ends
                // here.
                Keys.priority: Keys.AfterItem
                Keys.onReturnPressed: event => event.accepted = true
                Keys.onEnterPressed: event => event.accepted = true
                onActiveFocusChanged: if (!activeFocus) labelState.focusLost()

                background: Rectangle {
                    radius: 5
                    color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.06)
                    border.width: 1
                    border.color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.6)
                }
            }

            Item {
                implicitWidth: 20
                implicitHeight: 20

                SmallSpinner {
                    anchors.centerIn: parent
                    busy: labelState.isSaving
                }

                ToolButton {
                    objectName: "inlineLabelSave"
                    anchors.centerIn: parent
                    visible: !labelState.isSaving
                    padding: 0
                    // Takes no focus, so a click never first commits through
                    // the field losing it.
                    focusPolicy: Qt.NoFocus
                    display: AbstractButton.IconOnly
                    icon.source: SystemSymbol.source("checkmark.circle.fill")
                    icon.color: palette.highlight
                    icon.width: 18
                    icon.height: 18
                    Accessible.name: qsTrId("projects-save-button")
                    onClicked: labelState.commit()
                }
            }
        }
    }
}
