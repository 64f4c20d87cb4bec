import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The "my account" pane: the set-up chooser while no account is stored and
// the local path has not been chosen, else the profile form. What a failed
// logout left behind shows above either.
SettingsForm {
    id: root
    objectName: "personalInfoForm"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("user-settings-my-account-section-title")

    required property UserSettingsViewModel viewModel

    spacing: 20

    // When the control that held the keyboard hid or turned off ("Use a
    // local profile", Back, Save after a save, the form after a logout),
    // the first control of what shows now takes it.
    FocusKeeper {
        container: root
        preferred: !root.viewModel.isShowingSetupChooser ? firstNameField.field
                   : googleSignInButton.visible ? googleSignInButton : localSetupButton
    }

    SettingsText {
        objectName: "logoutFailureText"
        Layout.fillWidth: true
        visible: root.viewModel.logoutFailureText !== ""
        text: root.viewModel.logoutFailureText
        textStyle: "caption"
        color: AppColor.warningText
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        objectName: "accountSetupChooser"
        Layout.fillWidth: true
        visible: root.viewModel.isShowingSetupChooser
        spacing: 16

        SettingsText {
            text: qsTrId("user-settings-setup-chooser-title")
            textStyle: "subheadline"
            secondary: true
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }

        SettingsButtonView {
            id: googleSignInButton
            objectName: "googleSignInButton"
            visible: root.viewModel.isGoogleSignInAvailable
            titleKey: "user-settings-google-sign-in-button"
            systemImage: "person.badge.key.fill"
            isLoading: root.viewModel.isSigningInWithGoogle
            isDisabled: root.viewModel.isSigningInWithGoogle
            onClicked: root.viewModel.signInWithGoogle()
        }

        SettingsText {
            objectName: "googleSignInErrorText"
            Layout.fillWidth: true
            visible: root.viewModel.isGoogleSignInAvailable && root.viewModel.hasGoogleSignInError
            text: qsTrId("user-settings-google-sign-in-error-text")
            textStyle: "caption"
            color: AppColor.warningText
            wrapMode: Text.Wrap
        }

        SettingsButtonView {
            id: localSetupButton
            objectName: "localSetupButton"
            titleKey: "user-settings-setup-local-button"
            systemImage: "person.fill"
            onClicked: root.viewModel.chooseLocalSetup()
        }
    }

    ColumnLayout {
        objectName: "accountEditForm"
        Layout.fillWidth: true
        visible: !root.viewModel.isShowingSetupChooser
        spacing: 20

        AbstractButton {
            id: backButton
            objectName: "backToChooserButton"
            visible: root.viewModel.showsBackButton
            focusPolicy: Qt.StrongFocus
            text: qsTrId("user-settings-back-to-chooser-button")
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: { if (backButton.enabled) backButton.clicked() }
            onClicked: root.viewModel.backToChooser()

            contentItem: RowLayout {
                spacing: 4

                SymbolIcon {
                    symbol: "chevron.left"
                    color: palette.placeholderText
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                }

                SettingsText {
                    text: backButton.text
                    textStyle: "caption"
                    secondary: true
                    Accessible.ignored: true
                }
            }

            background: Rectangle {
                color: "transparent"
                radius: 4
                border.width: backButton.visualFocus ? 2 : 0
                border.color: palette.highlight
            }
        }

        SettingsNameField {
            id: firstNameField
            objectName: "firstNameField"
            labelKey: "user-settings-first-name-field"
            text: root.viewModel.firstName
            onEdited: text => root.viewModel.firstName = text
            onAccepted: root.viewModel.save()
        }

        SettingsNameField {
            objectName: "lastNameField"
            labelKey: "user-settings-last-name-field"
            text: root.viewModel.lastName
            onEdited: text => root.viewModel.lastName = text
            onAccepted: root.viewModel.save()
        }

        ColumnLayout {
            objectName: "emailField"
            Layout.fillWidth: true
            visible: root.viewModel.showsEmailField
            spacing: 6

            SettingsText {
                text: qsTrId("user-settings-email-field")
                textStyle: "subheadline"
                secondary: true
                Accessible.ignored: true
            }

            SettingsFieldBox {
                Layout.fillWidth: true
                implicitHeight: emailValue.implicitHeight + 16

                SettingsText {
                    id: emailValue
                    objectName: "emailValue"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    verticalAlignment: Text.AlignVCenter
                    text: root.viewModel.email
                    secondary: true
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTrId("user-settings-email-field") + ": " + root.viewModel.email
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            SettingsButtonView {
                objectName: "saveButton"
                titleKey: "user-settings-save-button"
                isPrimary: true
                isDisabled: !root.viewModel.canSave
                onClicked: root.viewModel.save()
            }

            SettingsText {
                objectName: "saveErrorText"
                Layout.fillWidth: true
                visible: root.viewModel.hasSaveError
                text: qsTrId("user-settings-save-error-text")
                textStyle: "caption"
                color: AppColor.warningText
                wrapMode: Text.Wrap
            }
        }

        SettingsButtonView {
            objectName: "removeAccountButton"
            visible: root.viewModel.showsRemoveAccountButton
            titleKey: root.viewModel.removeAccountButtonLabelKey
            isDestructive: true
            isDisabled: root.viewModel.isLoggingOut
            onClicked: root.viewModel.requestRemoveAccount()
        }
    }
}
