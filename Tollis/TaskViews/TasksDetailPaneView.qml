import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The right-hand pane of the projects screen. For a selected list: a
// breadcrumb back to its project, the list's name, the view-mode picker
// and the tasks as plain rows or as the Eisenhower matrix with an add row
// under it. For a selected project: its name and one collapsible section per
// list. Otherwise the logo and a prompt. Owns no data: the screen hands in
// `selection` and gets every change through the signals; asynchronous ones
// carry a PendingAction that the screen finishes once it has reloaded.
// While `isLoading` (the selection's tasks have not arrived yet) a busy
// indicator stands where the tasks or lists go, never an empty-list text.
Item {
    id: root

    property projectsDetailSelection selection
    property bool isLoading: false
    // The add row of the list whose completed tasks were last asked to go:
    // where the keyboard goes once they are gone.
    property Item addRowAfterCompletedDeletion: null
    readonly property TasksDetailPaneState paneState: pane

    signal toggleDone(taskItem task, bool done, PendingAction action)
    signal renameTask(taskItem task, string title, PendingAction action)
    signal deleteTask(taskItem task)
    signal setEisenhowerTag(taskItem task, int quadrant)
    signal addTask(taskListItem list, string title, PendingAction action)
    signal deleteList(taskListItem list)
    signal deleteAllCompleted(taskArray tasks)
    signal selectProject(projectItem project)

    TasksDetailPaneState {
        id: pane
        selection: root.selection
        onSelectProjectRequested: project => root.selectProject(project)
        onAddTaskRequested: (list, title, action) => root.addTask(list, title, action)
        onDeleteListRequested: list => root.deleteList(list)
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (pane.content) {
            case TasksDetailPaneState.List: return listContent
            case TasksDetailPaneState.Project: return projectContent
            }
            return emptyContent
        }
    }

    component PaneTitle: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 30
        font.bold: true
        color: palette.highlight
    }

    // Where the tasks go while they load: shown after 150 ms.
    component LoadingState: Item {
        objectName: "paneLoading"

        SmallSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            implicitWidth: 28
            implicitHeight: 28
            busy: true
            Accessible.name: qsTrId("tasks-loading")
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: palette.mid
        opacity: 0.5
    }

    Component {
        id: listContent

        ColumnLayout {
            objectName: "paneListContent"
            spacing: 0

            ToolButton {
                objectName: "paneBreadcrumb"
                Layout.leftMargin: 24 - leftPadding
                Layout.topMargin: 14
                Layout.maximumWidth: parent.width - 48
                flat: true
                Accessible.name: pane.projectName
                onClicked: pane.selectShownProject()

                contentItem: RowLayout {
                    spacing: 4

                    SymbolIcon {
                        Layout.preferredWidth: 11
                        Layout.preferredHeight: 11
                        symbol: "chevron.left"
                        color: palette.placeholderText
                    }

                    Label {
                        Layout.fillWidth: true
                        text: pane.projectName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pointSize: Qt.application.font.pointSize * 0.92
                        font.weight: Font.Medium
                        color: palette.placeholderText
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 18
                Layout.bottomMargin: 18
                spacing: 16

                PaneTitle {
                    objectName: "paneListTitle"
                    text: pane.listName
                }

                // The segmented view-mode picker, drawn 23 to the right of
                // its place in the row.
                Rectangle {
                    objectName: "paneViewModePicker"
                    Layout.preferredWidth: 160
                    implicitHeight: 28
                    transform: Translate { x: 23 }
                    radius: 6
                    color: palette.button
                    border.color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.18)

                    ButtonGroup {
                        id: modeGroup
                        exclusive: true
                    }

                    Row {
                        anchors.fill: parent
                        anchors.margins: 2

                        Repeater {
                            model: pane.viewModes

                            delegate: Button {
                                id: segment
                                required property int modelData
                                objectName: "paneViewMode-" + modelData
                                width: parent.width / pane.viewModes.length
                                height: parent.height
                                text: qsTrId(pane.viewModeTitleKey(modelData))
                                checkable: true
                                checked: pane.taskListViewMode === modelData
                                ButtonGroup.group: modeGroup
                                onClicked: pane.taskListViewMode = modelData
                                Accessible.onToggleAction: clicked()

                                background: Rectangle {
                                    radius: 4
                                    color: segment.checked ? palette.base : "transparent"
                                    border.color: segment.checked || segment.visualFocus
                                                  ? Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
                                                  : "transparent"
                                }
                            }
                        }
                    }
                }
            }

            Divider {}

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.isLoading ? loadingBody
                               : pane.taskListViewMode === TaskListViewMode.Detail ? matrixBody : plainBody
            }
        }
    }

    Component {
        id: loadingBody

        LoadingState {}
    }

    Component {
        id: plainBody

        TaskListContentView {
            objectName: "paneTaskList"
            tasks: pane.listTasks
            topMargin: 8
            bottomMargin: 8
            onToggleDone: (task, done, action) => root.toggleDone(task, done, action)
            onRenameTask: (task, title, action) => root.renameTask(task, title, action)
            onDeleteTask: task => root.deleteTask(task)
            onSetEisenhowerTag: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
            onAddTask: (title, action) => pane.addTaskToShownList(title, action)
            onDeleteAllCompleted: tasks => {
                root.addRowAfterCompletedDeletion = addRow
                root.deleteAllCompleted(tasks)
            }
        }
    }

    Component {
        id: matrixBody

        ScrollView {
            id: matrixScroll
            objectName: "paneMatrixScroll"
            contentWidth: availableWidth
            // Tab brings rows below the fold into view.
            FocusScroller.enabled: true

            ColumnLayout {
                width: matrixScroll.availableWidth
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 20
                    Layout.bottomMargin: 20
                    implicitHeight: matrix.implicitHeight + 2 * 12
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)

                    TaskEisenhowerMatrixView {
                        id: matrix
                        objectName: "paneMatrix"
                        x: 12
                        y: 12
                        width: parent.width - 2 * 12
                        height: implicitHeight
                        tasks: pane.listTasks
                        onToggleDone: (task, done, action) => root.toggleDone(task, done, action)
                        onSetEisenhowerTag: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
                    }
                }

                InlineAddRowView {
                    objectName: "paneMatrixAddRow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    placeholderKey: "tasks-add-button"
                    font.pixelSize: 13
                    onAdd: (title, action) => pane.addTaskToShownList(title, action)
                }
            }
        }
    }

    Component {
        id: projectContent

        ColumnLayout {
            objectName: "paneProjectContent"
            spacing: 0

            PaneTitle {
                objectName: "paneProjectTitle"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 18
                Layout.bottomMargin: 18
                text: pane.projectName
            }

            Divider {}

            Label {
                objectName: "paneOverviewEmpty"
                Layout.fillWidth: true
                visible: !root.isLoading && pane.overview.count === 0
                padding: 24
                wrapMode: Text.Wrap
                text: qsTrId("project-overview-empty-state")
                color: palette.placeholderText
            }

            ListView {
                id: overview
                objectName: "paneOverview"
                // No current row: a list gives its current row the keyboard focus, and
                // would take it from the field being typed in when a first row comes.
                currentIndex: -1
                keyNavigationEnabled: false
                // Tab brings rows below the fold into view, and meets them in
                // reading order.
                FocusScroller.enabled: true
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !root.isLoading && pane.overview.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                topMargin: 8
                bottomMargin: 8
                spacing: 4
                model: pane.overview

                ScrollBar.vertical: ScrollBar {}

                delegate: Column {
                    id: section

                    required property string listId
                    required property string name
                    required property bool isDefault
                    required property int pendingCount
                    required property taskArray tasks
                    required property bool isExpanded

                    x: 24
                    width: ListView.view.width - 48
                    spacing: 4

                    ProjectOverviewListSectionView {
                        objectName: "overviewSection-" + section.listId
                        width: section.width
                        listId: section.listId
                        name: section.name
                        isDefault: section.isDefault
                        pendingCount: section.pendingCount
                        tasks: section.tasks
                        isExpanded: section.isExpanded
                        onToggled: pane.setOverviewListExpanded(listId, !isExpanded)
                        onToggleDone: (task, done, action) => root.toggleDone(task, done, action)
                        onRenameTask: (task, title, action) => root.renameTask(task, title, action)
                        onDeleteTask: task => root.deleteTask(task)
                        onSetEisenhowerTag: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
                        onAddTask: (title, action) => pane.addTaskToList(listId, title, action)
                        onDeleteList: pane.deleteList(listId)
                        onDeleteAllCompleted: tasks => {
                            root.addRowAfterCompletedDeletion = addRow
                            root.deleteAllCompleted(tasks)
                        }
                    }

                    Divider {
                        width: section.width
                    }
                }
            }

            LoadingState {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: root.isLoading
            }

            Item {
                Layout.fillHeight: true
                visible: !overview.visible && !root.isLoading
            }
        }
    }

    Component {
        id: emptyContent

        Item {
            objectName: "paneEmptyState"

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 12

                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 120 * implicitHeight / Math.max(1, implicitWidth)
                    source: "../images/VornadLogo.svg"
                    sourceSize.width: 240
                    fillMode: Image.PreserveAspectFit
                }

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("tasks-select-list-placeholder")
                    color: palette.placeholderText
                }
            }
        }
    }
}
