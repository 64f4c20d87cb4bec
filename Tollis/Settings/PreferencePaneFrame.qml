import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The frame the alarm and calendars tabs share: a vertical scroll over the
// whole area they are given, holding a column at most 520 wide (padding
// included), centred and at the top: the section title, then a card around
// the pane's content, then whatever the pane puts below the card.
ScrollView {
    id: root

    required property string titleKey
    // The card's content, laid out top to bottom at the card's inner width.
    default property alias cardContent: cardColumn.data
    // Items under the card (the alarm tab's warning).
    property alias belowCard: belowColumn.data

    readonly property color secondaryColor: palette.placeholderText
    readonly property real subheadlineSize: Math.max(8, font.pointSize * 0.95)

    clip: true
    contentWidth: availableWidth
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    Item {
        width: root.availableWidth
        implicitHeight: column.implicitHeight + 2 * 24

        ColumnLayout {
            id: column
            width: Math.min(520, parent.width) - 2 * 24
            x: (parent.width - width) / 2
            y: 24
            spacing: 8

            Label {
                objectName: "preferencePaneTitle"
                Layout.fillWidth: true
                text: qsTrId(root.titleKey)
                font.pointSize: root.subheadlineSize
                color: root.secondaryColor
                elide: Text.ElideRight
            }

            Rectangle {
                objectName: "preferencePaneCard"
                Layout.fillWidth: true
                implicitHeight: cardColumn.implicitHeight + 2 * 12
                radius: 8
                color: AppColor.adaptiveFieldBackground
                border.width: 1
                border.color: Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.15)

                ColumnLayout {
                    id: cardColumn
                    x: 16
                    y: 12
                    width: parent.width - 2 * 16
                    spacing: 12
                }
            }

            ColumnLayout {
                id: belowColumn
                Layout.fillWidth: true
                spacing: 0
            }
        }
    }
}
