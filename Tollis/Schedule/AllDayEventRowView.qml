import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One all-day meeting: a bar in its colour and its title on a tint of it.
// A click (or Enter) opens the meeting's detail beside the row; while it is
// open the row is filled with the colour and its title turns white.
// State: MeetDetailPopoverController.
Item {
    id: root
    objectName: "allDayEventRow"

    required property var meet

    readonly property MeetDetailPopoverController controller: row

    signal editRequested(var meet)
    signal deleteRequested(var meet)

    implicitHeight: content.implicitHeight + 8
    implicitWidth: content.implicitWidth + 12

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.onPressAction: row.showDetail()
    Keys.onReturnPressed: row.showDetail()
    Keys.onEnterPressed: row.showDetail()
    Keys.onSpacePressed: row.showDetail()

    MeetDetailPopoverController {
        id: row
        meet: root.meet
        surfaceColor: root.palette.window
        onEditRequested: (meet) => root.editRequested(meet)
        onDeleteRequested: (meet) => root.deleteRequested(meet)
    }

    Rectangle {
        objectName: "allDayEventRowBackground"
        anchors.fill: parent
        radius: 6
        color: row.backgroundColor
        border.width: root.activeFocus ? 2 : 0
        border.color: palette.highlight
    }

    RowLayout {
        id: content
        x: 6
        y: 4
        width: root.width - 12
        height: root.height - 8
        spacing: 6

        Rectangle {
            Layout.preferredWidth: 3
            Layout.fillHeight: true
            color: row.color
        }

        Label {
            objectName: "allDayEventRowTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font.pointSize: Math.max(7, Qt.application.font.pointSize * 0.85)
            font.weight: Font.DemiBold
            color: row.textColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.showDetail()
    }

    MeetDetailPopoverLoader {
        objectName: "meetDetailPopoverLoader"
        controller: row
        anchorItem: root
    }
}
