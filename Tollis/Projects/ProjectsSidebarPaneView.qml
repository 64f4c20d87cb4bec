import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The left pane of the projects screen: the projects as collapsible
// sections with their lists (a spinner while loading, a text when there is
// none) and, at the bottom, a row that adds a project. Owns no data: the
// screen hands in the sidebar model and the loading flag, and every change
// goes out through the signals; asynchronous ones carry a PendingAction
// that the screen finishes once it has reloaded.
Item {
    id: root

    required property ProjectsSidebarModel sidebarModel
    required property bool isLoading
    // Where the keyboard goes once the list last asked to go from here is
    // gone: the control after its row.
    property Item itemAfterDeletedList: null

    signal selectList(taskListItem list, projectItem project)
    signal selectProject(projectItem project)
    signal renameProject(projectItem project, string name, PendingAction action)
    signal deleteProject(projectItem project)
    signal renameList(taskListItem list, string name, PendingAction action)
    signal deleteList(taskListItem list)
    signal setDefaultList(taskListItem list)
    signal addList(projectItem project, string name, PendingAction action)
    signal addProject(string name, PendingAction action)
    signal toggleProjectShowEveryDay(projectItem project)
    signal setProjectExpanded(string projectId, bool expanded)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SmallSpinner {
                objectName: "sidebarLoading"
                anchors.centerIn: parent
                busy: root.isLoading
            }

            Label {
                objectName: "sidebarEmptyState"
                anchors.fill: parent
                visible: !root.isLoading && root.sidebarModel.count === 0
                padding: 16
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: qsTrId("projects-empty-state")
                color: palette.placeholderText
            }

            ListView {
                id: sections
                objectName: "sidebarSections"
                // No current row: a list gives its current row the keyboard focus, and
                // would take it from the field being typed in when a first row comes.
                currentIndex: -1
                // Tab brings rows below the fold into view, and meets them in
                // reading order.
                FocusScroller.enabled: true
                anchors.fill: parent
                visible: !root.isLoading
                // While loading no section is built.
                model: root.isLoading ? null : root.sidebarModel
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                topMargin: 10
                bottomMargin: 10
                spacing: 8
                // Rows hold editors: keys stay in them, not the list.
                keyNavigationEnabled: false

                ScrollBar.vertical: ScrollBar {}

                delegate: ProjectSectionView {
                    id: section
                    objectName: "projectSection-" + projectId
                    x: 10
                    width: ListView.view.width - 2 * 10
                    onToggled: root.setProjectExpanded(projectId, !isExpanded)
                    onSelectProject: root.selectProject(section.project)
                    onRenameProject: (name, action) => root.renameProject(section.project, name, action)
                    onProjectMenuRequested: (item, position) => projectMenu.openFor(item, position, section.project,
                                                                                      section.showEveryDay, section.hasLists)
                    onSelectList: list => root.selectList(list, section.project)
                    onRenameList: (list, name, action) => root.renameList(list, name, action)
                    onListMenuRequested: (item, position, list) => listMenu.openFor(item, position, list, section)
                    onAddList: (name, action) => root.addList(section.project, name, action)
                }
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        InlineAddRowView {
            objectName: "sidebarAddProjectRow"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            placeholderKey: "projects-add-button"
            font: Qt.application.font
            onAdd: (name, action) => root.addProject(name, action)
        }
    }

    // One menu for every project header.
    Menu {
        id: projectMenu
        objectName: "projectMenu"

        property projectItem project
        property bool hasLists

        function openFor(item: Item, position: point, project: projectItem, showEveryDay: bool, hasLists: bool) {
            projectMenu.project = project
            projectMenu.hasLists = hasLists
            // The mark shows the stored value; a change asks the screen,
            // which hands the project back once saved.
            showEveryDayItem.checked = showEveryDay
            projectMenu.popup(item, position.x, position.y)
        }

        MenuItem {
            id: showEveryDayItem
            objectName: "projectMenuShowEveryDay"
            text: qsTrId("projects-show-every-day-button")
            checkable: true
            onTriggered: root.toggleProjectShowEveryDay(projectMenu.project)
        }

        MenuSeparator {}

        MenuItem {
            objectName: "projectMenuDelete"
            text: qsTrId("projects-delete-button")
            // Only a project without lists can go.
            enabled: !projectMenu.hasLists
            // The red would make it look available.
            opacity: enabled ? 1 : 0.4
            AccessibleEnabledState.reported: true
            icon.source: SystemSymbol.source("trash")
            icon.color: "#FF3B30"
            palette.windowText: "#FF3B30"
            palette.text: "#FF3B30"
            onTriggered: root.deleteProject(projectMenu.project)
        }
    }

    // One menu for every list row.
    Menu {
        id: listMenu
        objectName: "listMenu"

        property taskListItem list
        property Item section

        function openFor(item: Item, position: point, list: taskListItem, section: Item) {
            listMenu.list = list
            listMenu.section = section
            listMenu.popup(item, position.x, position.y)
        }

        MenuItem {
            objectName: "listMenuSetDefault"
            // Only for a list that is not the default yet.
            visible: !listMenu.list.isDefault
            height: visible ? implicitHeight : 0
            text: qsTrId("task-lists-set-default-button")
            onTriggered: root.setDefaultList(listMenu.list)
        }

        MenuItem {
            objectName: "listMenuDelete"
            text: qsTrId("projects-delete-button")
            icon.source: SystemSymbol.source("trash")
            icon.color: "#FF3B30"
            palette.windowText: "#FF3B30"
            palette.text: "#FF3B30"
            onTriggered: {
                root.itemAfterDeletedList = listMenu.section ? listMenu.section.itemAfterList(listMenu.list.id) : null
                root.deleteList(listMenu.list)
            }
        }
    }
}
