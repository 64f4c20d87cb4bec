import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One task in a box of the Eisenhower matrix: a done toggle and the title,
// as wide as its content. Dragging the row anywhere but its toggle moves
// the task's identifier through `dragProxy`; a right click or the Menu key
// asks for the quadrant picker.
Item {
    id: root

    required property string taskId
    required property string title
    required property bool isDone
    required property int quadrant
    required property bool isToggling
    required property TaskDragProxy dragProxy

    signal toggleDone()
    signal menuRequested(Item item, point position)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    width: parent ? Math.min(implicitWidth, parent.width) : implicitWidth
    opacity: drag.active ? 0.4 : 1

    Keys.onMenuPressed: root.menuRequested(root, Qt.point(0, root.height))

    DragHandler {
        id: drag
        target: null
        onActiveChanged: {
            if (active)
                root.dragProxy.begin(centroid.scenePressPosition, centroid.pressPosition, root.taskId, root.title)
            else
                root.dragProxy.end()
        }
        onCentroidChanged: if (active) root.dragProxy.moveTo(centroid.scenePosition)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.menuRequested(root, eventPoint.position)
    }

    RowLayout {
        id: row
        width: parent.width
        spacing: 6

        AbstractButton {
            id: toggle
            objectName: "quadrantRowToggle"
            implicitWidth: 14
            implicitHeight: 14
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

        Label {
            objectName: "quadrantRowTitle"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: root.isDone ? palette.placeholderText : palette.text

            Rectangle {
                visible: root.isDone
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 1
                width: Math.min(parent.contentWidth, parent.width)
                height: 1
                color: parent.color
            }
        }
    }
}
