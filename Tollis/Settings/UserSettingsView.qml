import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The settings window: a modal window of 900 × 840 over the main window
// (larger than the main window may be), with the title, the red close
// control and the six tabs above the selected tab's pane. It is made anew
// for each presentation, with its own UserSettingsViewModel; its inputs and
// account actions come from the profile chip (`host`). Escape closes the
// topmost overlay first, then the window.
Window {
    id: root
    objectName: "userSettingsWindow"

    required property UserProfileChipViewModel host
    readonly property UserSettingsViewModel viewModel: UserSettingsViewModel {
        host: root.host
    }

    // Asked to close by its close control, Escape or the window manager.
    signal dismissed()

    width: 900
    height: 840
    minimumWidth: 900
    minimumHeight: 840
    maximumWidth: 900
    maximumHeight: 840
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    title: qsTrId("user-settings-screen-title")
    color: palette.window
    palette.highlight: AppColor.accent

    // Centred over the main window, kept on its screen.
    x: transientParent ? Math.max(transientParent.screen ? transientParent.screen.virtualX : 0,
                                  transientParent.x + (transientParent.width - width) / 2) : 0
    y: transientParent ? Math.max(transientParent.screen ? transientParent.screen.virtualY : 0,
                                  transientParent.y + (transientParent.height - height) / 2) : 0

    onClosing: close => {
        close.accepted = false
        root.dismiss()
    }

    // Hidden at once; the host then drops the window.
    function dismiss() {
        root.visible = false
        root.dismissed()
    }

    Shortcut {
        objectName: "settingsEscapeShortcut"
        sequences: [StandardKey.Cancel]
        // An open alert closes itself on Escape.
        enabled: !helpPane.sentAlert.visible
        onActivated: {
            if (root.viewModel.isShowingLogoutConfirmation)
                root.viewModel.cancelRemoveAccount()
            else
                root.dismiss()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: the title across the width with the close control at the
        // leading edge, then the tab row.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            spacing: 16

            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(titleText.implicitHeight, closeButton.implicitHeight)

                SettingsText {
                    id: titleText
                    anchors.centerIn: parent
                    text: qsTrId("user-settings-screen-title")
                    textStyle: "headline"
                    Accessible.role: Accessible.Heading
                }

                AbstractButton {
                    id: closeButton
                    objectName: "settingsCloseButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.StrongFocus
                    text: qsTrId("user-settings-close-button")
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: { if (closeButton.enabled) closeButton.clicked() }
                    onClicked: root.dismiss()

                    contentItem: Item {}
                    background: Item {
                        Rectangle {
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            radius: 6
                            color: closeButton.down ? Qt.darker("#FF5F57", 1.2) : "#FF5F57"
                            border.width: 1
                            border.color: Qt.darker("#FF5F57", 1.15)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.width: 2
                            border.color: palette.highlight
                            visible: closeButton.visualFocus
                        }
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: text
                }
            }

            Row {
                id: tabRow
                objectName: "settingsTabRow"
                Layout.alignment: Qt.AlignHCenter
                spacing: 20
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTrId("user-settings-screen-title")

                Repeater {
                    model: root.viewModel.sections

                    delegate: TabButton {
                        id: tab

                        required property var modelData
                        readonly property bool isSelected: root.viewModel.selectedSection === modelData.section
                        readonly property color tint: isSelected ? AppColor.accent : palette.placeholderText

                        objectName: "settingsTab-" + modelData.iconSystemName
                        width: 64
                        topPadding: 8
                        bottomPadding: 8
                        focusPolicy: Qt.StrongFocus
                        focus: isSelected
                        text: qsTrId(modelData.titleKey)
                        checkable: false
                        checked: isSelected
                        Accessible.name: text
                        Accessible.checkable: true
                        Accessible.checked: isSelected
                        onClicked: root.viewModel.selectedSection = modelData.section
                        Keys.onLeftPressed: tabRow.step(-1)
                        Keys.onRightPressed: tabRow.step(1)

                        contentItem: ColumnLayout {
                            spacing: 4

                            SymbolIcon {
                                Layout.alignment: Qt.AlignHCenter
                                Layout.preferredWidth: 22
                                Layout.preferredHeight: 22
                                symbol: tab.modelData.iconSystemName
                                color: tab.tint
                            }

                            SettingsText {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: tab.text
                                textStyle: "caption2"
                                color: tab.tint
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }

                        background: Rectangle {
                            radius: 8
                            color: tab.isSelected ? Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.08)
                                                  : tab.hovered ? Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.04)
                                                                : "transparent"
                            border.width: tab.visualFocus ? 2 : 0
                            border.color: palette.highlight
                        }
                    }
                }

                // Arrow keys move between tabs and take the focus along.
                function step(delta) {
                    root.viewModel.selectAdjacentSection(delta)
                    for (let i = 0; i < children.length; ++i) {
                        const child = children[i]
                        if (child.isSelected !== undefined && child.isSelected)
                            child.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        // The selected tab's pane. The account, hours and help panes stay as
        // they were, so typed names and an unsent help message survive a
        // change of tab.
        StackLayout {
            id: content
            objectName: "settingsContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.viewModel.selectedSection

            PersonalInfoFormView {
                viewModel: root.viewModel
            }

            ScheduleSettingsView {}

            // The other tabs' panes are made only while their tab is shown,
            // so each visit starts from the stores.
            Loader {
                objectName: "accountsPaneLoader"
                active: StackLayout.isCurrentItem
                sourceComponent: Component { CalendarProvidersView {} }
            }

            Loader {
                objectName: "calendarsPaneLoader"
                active: StackLayout.isCurrentItem
                sourceComponent: Component { CalendarVisibilitySettingsView {} }
            }

            Loader {
                objectName: "alarmPaneLoader"
                active: StackLayout.isCurrentItem
                sourceComponent: Component { AlarmSettingsView {} }
            }

            HelpFormView {
                id: helpPane
                viewModel: root.viewModel
            }
        }
    }

    // The remove-account confirmation covers header and content alike. It
    // is hidden rather than unloaded, so it hands the keyboard back while it
    // is still in the window.
    DeleteConfirmationOverlayView {
        objectName: "removeAccountConfirmation"
        visible: root.viewModel.isShowingLogoutConfirmation
        iconSystemName: "rectangle.portrait.and.arrow.right"
        title: root.viewModel.removeAccountConfirmationTitle
        confirmTitleKey: root.viewModel.removeAccountConfirmTitleKey
        cancelTitleKey: "user-settings-logout-cancel-button"
        tint: AppColor.accent
        onConfirm: root.viewModel.confirmRemoveAccount()
        onCancel: root.viewModel.cancelRemoveAccount()
    }
}
