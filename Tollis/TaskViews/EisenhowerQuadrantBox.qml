import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One box of the Eisenhower matrix: its title, its tasks (or a short text
// when it has none) inside an outline of its colour. The whole box takes
// drops of a task's identifier text and asks to put that task into the
// box's quadrant; it lights up while a drag is over it.
Rectangle {
    id: root

    // The quadrant a drop sets; None for the untagged box.
    required property int quadrant
    required property color boxColor
    required property TaskRowsModel rows
    required property TaskEisenhowerMatrixState matrix
    required property TaskDragProxy dragProxy

    signal menuRequested(Item item, point position, string taskId, int quadrant)

    implicitHeight: Math.max(72, boxColumn.implicitHeight) + 2 * 10
    radius: 8
    color: dropArea.containsDrag ? Qt.rgba(boxColor.r, boxColor.g, boxColor.b, boxColor.a * 0.08) : "transparent"
    border.width: 1
    border.color: Qt.rgba(boxColor.r, boxColor.g, boxColor.b, boxColor.a * (dropArea.containsDrag ? 0.8 : 0.3))

    ColumnLayout {
        id: boxColumn
        x: 10
        y: 10
        width: parent.width - 2 * 10
        spacing: 6

        Label {
            objectName: "quadrantTitle"
            Layout.fillWidth: true
            text: qsTrId(EisenhowerTags.titleKeyOf(root.quadrant))
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.boxColor
        }

        Label {
            objectName: "quadrantEmpty"
            Layout.fillWidth: true
            visible: root.rows.count === 0
            text: qsTrId("eisenhower-matrix-quadrant-empty")
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: palette.placeholderText
        }

        Repeater {
            model: root.rows

            delegate: QuadrantTaskRow {
                objectName: "quadrantRow-" + taskId
                Layout.maximumWidth: boxColumn.width
                dragProxy: root.dragProxy
                onToggleDone: root.matrix.toggleDone(taskId)
                onMenuRequested: (item, position) => root.menuRequested(item, position, taskId, quadrant)
            }
        }
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: ["text/plain"]
        onDropped: drop => {
            // A row of this window carries its text itself; plain text from
            // another application comes as the drop's text.
            let taken = false
            if (drop.source && drop.source.dragText !== undefined)
                taken = root.matrix.handleDrop([drop.source.dragText], root.quadrant)
            else if (drop.hasText)
                taken = root.matrix.handleDroppedText(drop.text, root.quadrant)
            drop.accepted = taken
        }
    }
}
