import QtQuick
import QtQuick.Controls
import Tollis

// The context menu of a task row, shared by the rows of one view: the
// quadrant picker as checkable choices (the task's own quadrant checked) and, where the view
// offers it, the delete item. open() shows it for one task.
Menu {
    id: root

    property bool offersDelete: true
    property string taskId
    property int quadrant: EisenhowerQuadrant.None

    signal quadrantChosen(string taskId, int quadrant)
    signal deleteChosen(string taskId)

    function open(item: Item, position: point, taskId: string, quadrant: int) {
        root.taskId = taskId
        root.quadrant = quadrant
        for (let i = 0; i < pickerItems.count; ++i)
            pickerItems.objectAt(i).checked = pickerItems.objectAt(i).value === quadrant
        root.popup(item, position.x, position.y)
    }

    // The picker's title; its choices follow it in the menu.
    MenuItem {
        objectName: "taskMenuPickerTitle"
        text: qsTrId("eisenhower-tag-menu-title")
        enabled: false
        AccessibleEnabledState.reported: true
        font.weight: Font.DemiBold
    }

    ActionGroup {
        id: pickerGroup
        exclusive: true
    }

    Instantiator {
        id: pickerItems
        model: EisenhowerTags.pickerQuadrants

        delegate: MenuItem {
            required property int modelData
            readonly property int value: modelData
            objectName: "taskMenuQuadrant-" + modelData
            text: qsTrId(EisenhowerTags.titleKeyOf(modelData))
            checkable: true
            ActionGroup.group: pickerGroup
            onTriggered: root.quadrantChosen(root.taskId, value)
        }

        onObjectAdded: (index, object) => root.insertItem(index + 1, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }

    MenuSeparator {
        visible: root.offersDelete
        height: root.offersDelete ? implicitHeight : 0
    }

    MenuItem {
        objectName: "taskMenuDelete"
        visible: root.offersDelete
        height: root.offersDelete ? implicitHeight : 0
        text: qsTrId("projects-delete-button")
        icon.source: SystemSymbol.source("trash")
        icon.color: "#FF3B30"
        palette.windowText: "#FF3B30"
        palette.text: "#FF3B30"
        onTriggered: root.deleteChosen(root.taskId)
    }
}
