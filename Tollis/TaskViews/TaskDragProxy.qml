import QtQuick
import QtQuick.Controls
import Tollis

// What a dragged task row leaves under the pointer while it moves: a
// small copy of the row, carrying the task's identifier text as the drag's
// plain text. The drag is internal to the window, so drop areas read the
// text from `dragText` of the drop's source; begin(), moveTo() and end()
// follow the pointer of a row's drag handler.
Rectangle {
    id: root

    // The task's identifier in upper-case hyphenated form.
    property string dragText
    property alias title: titleLabel.text

    function begin(scenePosition: point, offset: point, text: string, shownTitle: string) {
        dragText = text
        title = shownTitle
        Drag.hotSpot = offset
        moveTo(scenePosition)
        Drag.active = true
    }

    function moveTo(scenePosition: point) {
        const local = parent.mapFromItem(null, scenePosition.x, scenePosition.y)
        x = local.x - Drag.hotSpot.x
        y = local.y - Drag.hotSpot.y
    }

    // Drops where the pointer is; false when nothing took the drop.
    function end(): bool {
        if (!Drag.active)
            return false
        const action = Drag.drop()
        Drag.active = false
        return action !== Qt.IgnoreAction
    }

    z: 1000
    visible: Drag.active
    width: Math.min(titleLabel.implicitWidth + 20, 280)
    height: titleLabel.implicitHeight + 10
    radius: 6
    color: palette.base
    border.color: palette.highlight
    opacity: 0.92

    Drag.keys: ["text/plain"]
    Drag.mimeData: ({ "text/plain": root.dragText })

    Label {
        id: titleLabel
        anchors.centerIn: parent
        width: parent.width - 20
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 13
    }
}
