import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The profile chip at the foot of the sidebar; a tap, or the settings
// command, opens the settings sheet.
ItemDelegate {
    id: root
    objectName: "userProfileChipView"

    readonly property UserSettingsSheetState sheet: UserSettingsSheetState {}

    implicitHeight: 56
    onClicked: sheet.present()

    background: Rectangle {
        color: root.down ? Qt.rgba(0, 0, 0, 0.1) : root.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            color: AppColor.accent

            Label {
                anchors.centerIn: parent
                text: "?"
                color: "white"
                font.bold: true
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTrId("profile-chip-placeholder-text")
            elide: Text.ElideRight
        }
    }

    Connections {
        target: root.sheet
        function onIsPresentedChanged() {
            if (root.sheet.isPresented)
                settingsSheet.open()
            else
                settingsSheet.close()
        }
    }

    Dialog {
        id: settingsSheet
        objectName: "userSettingsSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 420
        modal: true
        title: qsTrId("user-settings-screen-title")
        closePolicy: Popup.CloseOnEscape
        onClosed: root.sheet.dismiss()

        contentItem: Label {
            text: qsTrId("screen-placeholder-text")
            wrapMode: Text.WordWrap
        }

        footer: DialogButtonBox {
            Button {
                text: qsTrId("common-close-button")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
    }
}
