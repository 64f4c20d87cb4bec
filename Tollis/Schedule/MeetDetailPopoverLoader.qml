import QtQuick
import Tollis

// Makes a view's detail popover while `controller` shows the detail, and
// keeps it until it has closed, so a popover told to close (edit, delete,
// the host) is hidden before it goes away.
Loader {
    id: loader

    required property MeetDetailPopoverController controller
    required property Item anchorItem

    property bool isPopoverShown: false

    active: controller.isShowingDetail || isPopoverShown

    sourceComponent: MeetDetailPopover {
        controller: loader.controller
        anchorItem: loader.anchorItem
        onAboutToShow: loader.isPopoverShown = true
        onClosed: loader.isPopoverShown = false
    }
}
