import QtQuick
import QtQuick.Controls
import Tollis

// A task's quadrant as a small capsule in the quadrant's colour; its text
// takes the shade of that colour that reads on the capsule.
Label {
    id: root

    required property int quadrant
    readonly property color chipColor: EisenhowerTags.colorOf(quadrant)

    text: qsTrId(EisenhowerTags.titleKeyOf(quadrant))
    textFormat: Text.PlainText
    color: AppColor.readableTextOn(chipColor, capsule.color, palette.window)
    font.pointSize: Qt.application.font.pointSize * 0.8
    font.weight: Font.DemiBold
    leftPadding: 8
    rightPadding: 8
    topPadding: 3
    bottomPadding: 3

    background: Rectangle {
        id: capsule
        radius: height / 2
        color: Qt.rgba(root.chipColor.r, root.chipColor.g, root.chipColor.b, 0.18)
    }
}
