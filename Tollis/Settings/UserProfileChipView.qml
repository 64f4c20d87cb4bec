import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The profile chip at the foot of the sidebar: the user's initials and
// name, one button with one accessible name. A click, or the settings
// command, opens the settings window; the chip owns the account state and
// carries out what the window asks (UserProfileChipViewModel).
AbstractButton {
    id: root
    objectName: "userProfileChipView"

    readonly property UserProfileChipViewModel viewModel: UserProfileChipViewModel {}
    readonly property alias settingsWindow: settingsWindowLoader.item

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    text: viewModel.fullName
    onClicked: viewModel.showSettings()

    Accessible.role: Accessible.Button
    Accessible.name: viewModel.fullName
    Accessible.description: qsTrId("user-profile-chip-accessibility-hint")
    Accessible.onPressAction: { if (root.enabled) root.clicked() }

    background: Rectangle {
        color: root.down ? Qt.rgba(0, 0, 0, 0.1) : root.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: palette.highlight
    }

    contentItem: RowLayout {
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            color: AppColor.accentFill

            Label {
                objectName: "userProfileChipInitials"
                anchors.centerIn: parent
                text: root.viewModel.initials
                textFormat: Text.PlainText
                color: "white"
                font.pointSize: Math.max(1, Qt.application.font.pointSize * 0.85)
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }

        Label {
            objectName: "userProfileChipName"
            Layout.fillWidth: true
            text: root.viewModel.fullName
            textFormat: Text.PlainText
            font.pointSize: Math.max(1, Qt.application.font.pointSize * 0.92)
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }

    // The settings window exists while it is shown: each opening starts
    // afresh on "my account". It is hidden before the loader lets it go, as
    // the loader deletes it only later. It is made from its file, not its
    // type, so that its views load when it first opens, not with the main
    // window.
    Loader {
        id: settingsWindowLoader

        Connections {
            target: settingsWindowLoader.item
            function onDismissed() { root.viewModel.dismissSettings() }
        }
    }

    Connections {
        target: root.viewModel
        function onIsShowingSettingsChanged() {
            if (root.viewModel.isShowingSettings) {
                settingsWindowLoader.setSource(Qt.resolvedUrl("UserSettingsView.qml"), {
                    host: root.viewModel,
                    transientParent: root.Window.window,
                    visible: true
                })
                return
            }
            if (settingsWindowLoader.item)
                settingsWindowLoader.item.visible = false
            settingsWindowLoader.source = ""
        }
    }
}
