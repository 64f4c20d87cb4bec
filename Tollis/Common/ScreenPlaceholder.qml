import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tollis

// The stand-in of a screen that is not built yet: its title and a line.
Item {
    id: root

    required property string titleKey
    required property string iconName

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: SystemSymbol.source(root.iconName)
            sourceSize.width: 48
            sourceSize.height: 48
            color: AppColor.accent
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId(root.titleKey)
            font.pixelSize: 22
            font.bold: true
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("screen-placeholder-text")
            color: palette.placeholderText
        }
    }
}
