import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One project's note for the day: header with the save mark and the trash
// button, the bulleted editor, a failed save's message. The note's rules
// (day title, bullets, autosave, marks) live in BitacoraProjectRowState;
// this view forwards typing and focus and shows the state.
ColumnLayout {
    id: root

    required property BitacoraProjectRowState noteState
    readonly property Item noteEditor: editor

    // The trash button was pressed (before the note acts on it).
    signal trashPressed()

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Layout.topMargin: 3
        Layout.bottomMargin: 3
        spacing: 8

        SymbolIcon {
            symbol: "sidebar.leading"
            color: AppColor.accent
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }

        Label {
            objectName: "bitacoraRowTitle"
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            text: root.noteState.projectName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
        }

        Item {
            objectName: "bitacoraSaveMark"
            implicitWidth: 18
            implicitHeight: 18

            BusyIndicator {
                anchors.fill: parent
                visible: root.noteState.statusMark === BitacoraProjectRowState.Busy
                running: visible
            }
            SymbolIcon {
                anchors.fill: parent
                visible: root.noteState.statusMark === BitacoraProjectRowState.Success
                symbol: "checkmark.circle.fill"
                color: "#34C759"
                Accessible.ignored: false
                Accessible.name: qsTrId("bitacora-saved-mark")
            }
            SymbolIcon {
                anchors.fill: parent
                visible: root.noteState.statusMark === BitacoraProjectRowState.Error
                symbol: "exclamationmark.triangle.fill"
                color: "#FF9500"
            }
        }

        ToolButton {
            objectName: "bitacoraTrashButton"
            // Shown while the editor has focus, and kept while Shift+Tab
            // from the editor brings the keyboard here.
            visible: root.noteState.showsTrash || activeFocus
            // A click leaves the keyboard in the editor.
            focusPolicy: Qt.TabFocus
            display: AbstractButton.IconOnly
            icon.source: SystemSymbol.source("trash")
            icon.color: palette.placeholderText
            implicitWidth: 24
            implicitHeight: 24
            padding: 2
            Accessible.name: qsTrId("bitacora-delete-button")
            onClicked: {
                root.trashPressed()
                root.noteState.deleteTapped()
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 160
        radius: 8
        color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.04)

        ScrollView {
            anchors.fill: parent

            TextArea {
                id: editor
                objectName: "bitacoraEditor"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: qsTrId("bitacora-entry-placeholder")
                background: null
                // Set once, not bound: a binding would replace the whole
                // text (and move the caret) at every change of the state.
                Component.onCompleted: text = root.noteState.text
                Accessible.name: root.noteState.projectName

                // Typing goes to the state; what the state changes comes
                // back below without moving the caret.
                onTextChanged: root.noteState.edit(text)
                onActiveFocusChanged: root.noteState.setFocused(activeFocus)
                Keys.onEscapePressed: root.forceActiveFocus()

                Connections {
                    target: root.noteState
                    function onTextChanged() {
                        const wanted = root.noteState.text
                        if (editor.text === wanted)
                            return
                        // An added bullet is inserted at the end, so the
                        // caret stays where the user was typing (after
                        // the bullet when typing at the end).
                        const atEnd = editor.cursorPosition === editor.length
                        if (wanted.startsWith(editor.text))
                            editor.insert(editor.length, wanted.slice(editor.text.length))
                        else
                            editor.text = wanted
                        if (atEnd)
                            editor.cursorPosition = editor.length
                    }
                }
            }
        }
    }

    Label {
        objectName: "bitacoraSaveError"
        Layout.fillWidth: true
        visible: root.noteState.hasSaveError
        text: root.noteState.saveErrorMessage
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: AppColor.warningText
        font.pixelSize: 11
    }

    MenuSeparator {
        Layout.fillWidth: true
        padding: 0
    }
}
