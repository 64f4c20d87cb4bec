import QtQuick
import QtQuick.Controls
import Tollis

// A meeting's detail in a popover beside the view it belongs to (a card, an
// all-day row), kept inside the window. It opens when made and reports its
// closing to `controller`, whose edit and delete close it first and then
// hand the meeting on. Escape or a click outside closes it. A dialog named
// after its meeting for screen readers; it draws no title row of its own.
Dialog {
    id: root
    objectName: "meetDetailPopover"

    required property MeetDetailPopoverController controller
    required property Item anchorItem

    parent: Overlay.overlay
    width: 320
    padding: 0
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTrId("meet-detail-dialog-name").arg(controller.title)
    header: null
    footer: null

    // Beside the anchor, recomputed as the detail grows while it loads.
    readonly property point placement: {
        const window = parent ? Qt.size(parent.width, parent.height) : Qt.size(0, 0)
        const anchor = anchorItem ? anchorItem.mapToItem(null, 0, 0, anchorItem.width, anchorItem.height)
                                  : Qt.rect(0, 0, 0, 0)
        return controller.popoverPosition(anchor, Qt.size(implicitWidth, implicitHeight), window)
    }
    x: placement.x
    y: placement.y

    Component.onCompleted: open()
    onClosed: controller.dismissDetail()

    // Edit, delete or the host closing it: the popover goes at once, also
    // while its loader still holds it.
    Connections {
        target: root.controller
        function onIsShowingDetailChanged() {
            if (!root.controller.isShowingDetail)
                root.close()
        }
    }

    background: Rectangle {
        radius: 10
        color: root.palette.window
        border.color: Qt.rgba(0, 0, 0, 0.15)
    }

    contentItem: MeetDetailView {
        objectName: "meetDetailPopoverDetail"
        meet: root.controller.meet
        background: null
        onEditRequested: root.controller.requestEdit()
        onDeleteRequested: root.controller.requestDelete()
    }
}
