import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One task as a row: a done toggle, the title renamed in place, and the
// quadrant's chip. Owns no task: it shows what it is given and asks for
// every change through its signals; the owner shows the toggle's spinner
// while a done change runs. A right click anywhere on the padded row, or
// the Menu key, asks for the row's context menu.
Item {
    id: root

    required property string taskId
    // The title as stored; shown on one line.
    required property string fullTitle
    required property bool isDone
    required property int quadrant
    required property bool isToggling
    readonly property bool isEditingTitle: titleLabel.isEditing

    signal toggleDone()
    signal rename(string title, PendingAction action)
    // `item` and the point in it where the menu belongs.
    signal menuRequested(Item item, point position)

    implicitWidth: row.implicitWidth + 2 * 24
    implicitHeight: row.implicitHeight + 2 * 6

    Keys.onMenuPressed: root.menuRequested(root, Qt.point(24, root.height))

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.menuRequested(root, eventPoint.position)
    }

    RowLayout {
        id: row
        x: 24
        width: parent.width - 2 * 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        AbstractButton {
            id: toggle
            objectName: "taskRowToggle"
            implicitWidth: 20
            implicitHeight: 20
            enabled: !root.isToggling
            // Off while its change runs, for a screen reader too.
            AccessibleEnabledState.reported: true
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTrId(root.isDone ? "tasks-mark-open-button" : "tasks-mark-done-button")
            onClicked: root.toggleDone()
            Accessible.onPressAction: clicked()

            contentItem: Item {
                SymbolIcon {
                    anchors.fill: parent
                    visible: !spinner.visible
                    symbol: root.isDone ? "checkmark.circle.fill" : "circle"
                    color: root.isDone ? palette.highlight : palette.placeholderText
                    opacity: root.isToggling ? 0.5 : 1
                }

                SmallSpinner {
                    id: spinner
                    anchors.fill: parent
                    busy: root.isToggling
                }
            }

            background: Rectangle {
                radius: width / 2
                color: "transparent"
                border.color: palette.highlight
                visible: toggle.visualFocus
            }
        }

        InlineEditableLabel {
            id: titleLabel
            objectName: "taskRowTitle"
            Layout.fillWidth: true
            text: root.fullTitle
            font.pixelSize: 13
            color: root.isDone ? palette.placeholderText : palette.text
            strikeout: root.isDone && !isEditing
            onCommit: (title, action) => root.rename(title, action)
        }

        EisenhowerTagChip {
            objectName: "taskRowChip"
            visible: root.quadrant !== EisenhowerQuadrant.None
            quadrant: root.quadrant
        }
    }
}
