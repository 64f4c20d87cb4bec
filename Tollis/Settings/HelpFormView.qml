import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The "help" pane: a message to support, sent through the profile chip; a
// failed send opens a mail to the support address instead and keeps the
// text, a successful one empties the editor and says so.
SettingsForm {
    id: root
    objectName: "helpForm"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("user-settings-help-section-title")

    required property UserSettingsViewModel viewModel
    readonly property alias sentAlert: sentAlert

    spacing: 20

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        SettingsText {
            text: qsTrId("user-settings-help-message-field")
            textStyle: "subheadline"
            secondary: true
            Accessible.ignored: true
        }

        SettingsFieldBox {
            Layout.fillWidth: true
            implicitHeight: 160
            highlighted: editor.activeFocus

            ScrollView {
                anchors.fill: parent
                anchors.margins: 8

                TextArea {
                    id: editor
                    objectName: "helpMessageEditor"
                    text: root.viewModel.helpMessage
                    onTextChanged: root.viewModel.helpMessage = text
                    wrapMode: TextArea.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    padding: 0
                    background: null
                    Accessible.name: qsTrId("user-settings-help-message-field")
                }
            }
        }
    }

    SettingsButtonView {
        id: sendButton
        objectName: "helpSendButton"
        titleKey: "user-settings-help-send-button"
        isPrimary: true
        isLoading: root.viewModel.isSendingHelpMessage
        isDisabled: !root.viewModel.canSendHelpMessage
        onClicked: root.viewModel.sendHelpMessage()
    }

    Dialog {
        id: sentAlert
        objectName: "helpSentAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 320
        modal: true
        title: qsTrId("user-settings-help-sent-title")
        closePolicy: Popup.CloseOnEscape
        onClosed: root.viewModel.dismissHelpSentAlert()
        onOpened: okButton.forceActiveFocus()

        contentItem: SettingsText {
            text: qsTrId("user-settings-help-sent-message")
            wrapMode: Text.Wrap
        }

        footer: DialogButtonBox {
            Button {
                id: okButton
                objectName: "helpSentAlertButton"
                text: qsTrId("user-settings-help-sent-button")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }

        Connections {
            target: root.viewModel
            function onHelpChanged() {
                if (root.viewModel.isShowingHelpSentAlert)
                    sentAlert.open()
                else
                    sentAlert.close()
            }
        }
    }
}
