import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The tasks of one list in the four quadrants of the Eisenhower matrix: a
// grid of the four quadrant boxes, the box of open tasks without a
// quadrant, and the collapsible group of done tasks. A task moves to
// another quadrant when its row is dropped onto another box or a quadrant
// is picked in its context menu. Owns no task: the host hands in `tasks`
// and gets every change through the signals; tasks change boxes when the
// host hands in the new array. As tall as its content, for a host that
// scrolls.
Item {
    id: root

    property taskArray tasks
    readonly property TaskEisenhowerMatrixState matrix: matrixState

    signal toggleDone(taskItem task, bool done, PendingAction action)
    signal setEisenhowerTag(taskItem task, int quadrant)

    implicitHeight: column.implicitHeight

    TaskEisenhowerMatrixState {
        id: matrixState
        tasks: root.tasks
        onToggleDoneRequested: (task, done, action) => root.toggleDone(task, done, action)
        onSetEisenhowerTagRequested: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            rowSpacing: 12
            columnSpacing: 12

            Repeater {
                model: [EisenhowerQuadrant.DoIt, EisenhowerQuadrant.Planning,
                        EisenhowerQuadrant.Delegate, EisenhowerQuadrant.Delete]

                delegate: EisenhowerQuadrantBox {
                    required property int modelData
                    objectName: "quadrantBox-" + modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // Equal preferred widths split the row in halves.
                    Layout.preferredWidth: 100
                    Layout.minimumWidth: 10
                    quadrant: modelData
                    boxColor: EisenhowerTags.colorOf(modelData)
                    rows: matrixState.boxTasks(modelData)
                    matrix: matrixState
                    dragProxy: proxy
                    onMenuRequested: (item, position, taskId, quadrant) => menu.open(item, position, taskId, quadrant)
                }
            }
        }

        EisenhowerQuadrantBox {
            objectName: "quadrantBox-" + EisenhowerQuadrant.None
            Layout.fillWidth: true
            quadrant: EisenhowerQuadrant.None
            boxColor: palette.placeholderText
            rows: matrixState.untaggedTasks
            matrix: matrixState
            dragProxy: proxy
            onMenuRequested: (item, position, taskId, quadrant) => menu.open(item, position, taskId, quadrant)
        }

        Rectangle {
            objectName: "matrixCompletedGroup"
            Layout.fillWidth: true
            visible: matrixState.completedCount > 0
            implicitHeight: group.implicitHeight + 2 * 10
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(palette.placeholderText.r, palette.placeholderText.g, palette.placeholderText.b,
                                  palette.placeholderText.a * 0.3)

            TrailingDisclosureGroupStyle {
                id: group
                x: 10
                y: 10
                width: parent.width - 2 * 10
                expanded: matrixState.isCompletedExpanded
                onToggled: matrixState.isCompletedExpanded = !matrixState.isCompletedExpanded

                label: Label {
                    objectName: "matrixCompletedLabel"
                    text: qsTrId("tasks-completed-group-label")
                            .arg(qsTrId("tasks-status-completed")).arg(matrixState.completedCount)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: palette.highlight
                }

                content: ColumnLayout {
                    spacing: 6

                    // With the spacing, the rows start 6 below the label.
                    Item {
                        Layout.preferredHeight: 0
                    }

                    Repeater {
                        model: matrixState.completedTasks

                        delegate: QuadrantTaskRow {
                            objectName: "quadrantRow-" + taskId
                            Layout.maximumWidth: group.width
                            dragProxy: proxy
                            onToggleDone: matrixState.toggleDone(taskId)
                            onMenuRequested: (item, position) => menu.open(item, position, taskId, quadrant)
                        }
                    }
                }
            }
        }
    }

    TaskDragProxy {
        id: proxy
        objectName: "matrixDragProxy"
    }

    TaskContextMenu {
        id: menu
        objectName: "matrixMenu"
        offersDelete: false
        onQuadrantChosen: (taskId, quadrant) => matrixState.setEisenhowerTag(taskId, quadrant)
    }
}
