import QtQuick
import QtQuick.Layouts

// The frame of a settings form: a column padded 24 on every edge, at most
// `formWidth` wide (the padding included), at the top of its pane and
// centred across it. The form's items go inside.
Item {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real formWidth: 480

    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.formWidth, root.width) - 48
        spacing: 20
    }
}
