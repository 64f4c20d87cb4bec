import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The alarm tab of the settings sheet: the alarm sound, the voice language,
// a sample alarm, the removal of all alarms and the custom spoken message,
// with a warning while notifications are not shown as alerts. It fills the
// area it is given and starts from the stores each time it is made; all its
// state lives in `viewModel`.
FocusScope {
    id: root
    objectName: "alarmSettingsView"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("user-settings-alarm-section-title")

    readonly property AlarmSettingsViewModel viewModel: AlarmSettingsViewModel {}

    readonly property color secondaryColor: palette.placeholderText
    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)

    implicitWidth: 520
    implicitHeight: 420

    Component.onCompleted: viewModel.start()

    // The title at the leading edge of a row, on one line: a wrapped title
    // in a row leaves the row's layout with a stale height, and the next
    // row's control is drawn over this one.
    component RowTitle: Label {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // A button that shows only its symbol, or a small busy indicator in its
    // place while its work runs (and is then disabled).
    component SymbolButton: Button {
        id: symbolButton
        property string symbol
        property color tint
        property bool busy: false

        flat: true
        enabled: !busy
        // Busy, it reads as unavailable to a screen reader too.
        AccessibleEnabledState.reported: true
        display: AbstractButton.IconOnly
        icon.source: busy ? "" : SystemSymbol.source(symbol)
        icon.color: tint
        icon.width: 20
        icon.height: 20

        BusyIndicator {
            objectName: symbolButton.objectName + "Busy"
            anchors.centerIn: parent
            width: 22
            height: 22
            running: symbolButton.busy
            visible: symbolButton.busy
        }
    }

    PreferencePaneFrame {
        id: frame
        anchors.fill: parent
        titleKey: "meet-alarm-detail-section-title"

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            RowTitle {
                text: qsTrId("meet-alarm-mode-title")
            }

            ComboBox {
                id: modePicker
                objectName: "alarmModePicker"
                model: root.viewModel.alarmModeTitleKeys.map(key => qsTrId(key))
                currentIndex: root.viewModel.alarmMode
                implicitContentWidthPolicy: ComboBox.WidestText
                Accessible.name: qsTrId("meet-alarm-mode-title")
                onActivated: index => root.viewModel.chooseAlarmMode(index)

                // The choice as text; the control itself carries the name.
                contentItem: Label {
                    leftPadding: 4
                    rightPadding: 4
                    text: modePicker.displayText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        RowLayout {
            objectName: "voiceLanguageRow"
            Layout.fillWidth: true
            visible: root.viewModel.showsVoiceOptions
            spacing: 8

            RowTitle {
                text: qsTrId("meet-alarm-voice-language-title")
            }

            // Segmented: one checkable button per language, side by side.
            Row {
                objectName: "voiceLanguagePicker"
                spacing: -1

                ButtonGroup {
                    id: languageGroup
                }

                Repeater {
                    model: root.viewModel.voiceLanguageTitleKeys

                    Button {
                        required property int index
                        required property string modelData

                        objectName: "voiceLanguage-" + index
                        text: qsTrId(modelData)
                        checkable: true
                        checked: root.viewModel.alarmVoiceLanguage === index
                        ButtonGroup.group: languageGroup
                        // A screen reader toggles a checkable button; as a click.
                        Accessible.onToggleAction: clicked()
                        onClicked: root.viewModel.chooseVoiceLanguage(index)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            RowTitle {
                text: qsTrId("meet-alarm-sample-preview-button")
            }

            SymbolButton {
                id: sampleAlarmButton
                objectName: "sampleAlarmButton"
                symbol: "play.circle"
                tint: root.secondaryColor
                busy: root.viewModel.isPreviewingSample
                Accessible.name: busy ? qsTrId("meet-alarm-sample-preview-busy") : qsTrId("meet-alarm-sample-preview-button")
                onClicked: root.viewModel.previewSample()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            RowTitle {
                text: qsTrId("meet-alarm-delete-all-button")
            }

            SymbolButton {
                objectName: "deleteAllAlarmsButton"
                symbol: "trash"
                tint: "#FF3B30"
                busy: root.viewModel.isDeletingAllAlarms
                Accessible.name: busy ? qsTrId("meet-alarm-delete-all-busy") : qsTrId("meet-alarm-delete-all-button")
                onClicked: root.viewModel.requestDeleteAll()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: root.viewModel.showsVoiceOptions
            implicitHeight: 1
            color: Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.15)
        }

        ColumnLayout {
            objectName: "alarmMessageSection"
            Layout.fillWidth: true
            visible: root.viewModel.showsVoiceOptions
            spacing: 4

            Label {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTrId("meet-alarm-message-title")
                wrapMode: Text.Wrap
            }

            TextField {
                id: messageField
                objectName: "alarmMessageField"
                Layout.fillWidth: true
                placeholderText: qsTrId("meet-alarm-message-placeholder")
                text: root.viewModel.alarmMessageTemplate
                Accessible.name: qsTrId("meet-alarm-message-title")
                onTextEdited: root.viewModel.editAlarmMessage(text)
                onAccepted: root.viewModel.submitAlarmMessage()
            }

            Label {
                objectName: "alarmMessageLine"
                Layout.fillWidth: true
                text: root.viewModel.alarmMessageError !== "" ? root.viewModel.alarmMessageError
                                                               : qsTrId("meet-alarm-message-hint")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: root.captionSize
                color: root.viewModel.alarmMessageError !== "" ? AppColor.warningText : root.secondaryColor
            }
        }

        belowCard: RowLayout {
            objectName: "bannerStyleWarning"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: root.viewModel.showsBannerStyleWarning
            spacing: 8

            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                symbol: "exclamationmark.triangle.fill"
                color: "orange"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                Label {
                    objectName: "bannerStyleWarningText"
                    Layout.fillWidth: true
                    text: qsTrId(root.viewModel.bannerStyleWarningKey)
                    wrapMode: Text.Wrap
                    font.pointSize: root.captionSize
                    color: root.secondaryColor
                }

                Button {
                    objectName: "openNotificationSettingsButton"
                    Layout.topMargin: 15
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("meet-alarm-open-notification-settings-button")
                    font.pointSize: root.captionSize
                    onClicked: root.viewModel.openNotificationSettings()
                }
            }
        }
    }

    DeleteConfirmationOverlayView {
        objectName: "alarmDeleteAllConfirmation"
        visible: root.viewModel.isShowingDeleteAllConfirmation
        iconSystemName: "trash"
        title: "meet-alarm-delete-all-confirmation-title"
        confirmTitleKey: "meet-alarm-delete-all-confirm-button"
        cancelTitleKey: "meet-alarm-delete-all-cancel-button"
        tint: AppColor.accent
        onConfirm: root.viewModel.confirmDeleteAll()
        onCancel: root.viewModel.cancelDeleteAll()
    }

    // Confirmed, the removal runs with the delete-all button turned off: the
    // keyboard it held goes to the sample button beside it (or the alarm
    // sound, while a sample is on its way).
    FocusKeeper {
        container: root
        preferred: sampleAlarmButton.enabled ? sampleAlarmButton : modePicker
    }
}
