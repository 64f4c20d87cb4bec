import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The alert that tells the user a damaged store was repaired (or left as
// it was), over whichever screen is showing; one notice at a time, until
// dismissed with its button, Return or Escape. State: StoreRepairNotices.
Dialog {
    id: root
    objectName: "storeRepairNotice"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent ? parent.width - 48 : 520)
    modal: true
    padding: 20
    topPadding: 8
    closePolicy: Popup.CloseOnEscape
    title: StoreRepairNotices.title

    function follow() {
        if (StoreRepairNotices.hasNotice)
            open()
        else
            close()
    }

    Component.onCompleted: follow()
    onOpened: dismissButton.forceActiveFocus(Qt.OtherFocusReason)
    // Escape, Return and the button all end here.
    onClosed: StoreRepairNotices.dismiss()

    Connections {
        target: StoreRepairNotices
        // After the closing alert has finished closing.
        function onCurrentChanged() { Qt.callLater(root.follow) }
    }

    header: Label {
        text: root.title
        font.bold: true
        wrapMode: Text.Wrap
        padding: 20
        bottomPadding: 0
    }

    contentItem: Label {
        objectName: "storeRepairNoticeText"
        text: StoreRepairNotices.text
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        lineHeight: 1.15
    }

    footer: DialogButtonBox {
        Button {
            id: dismissButton
            objectName: "storeRepairNoticeDismiss"
            text: qsTrId("store-repair-notice-dismiss")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
