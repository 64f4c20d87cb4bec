import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The calendar accounts tab: the accounts list beside the selected account's
// settings, the provider picker and the delete confirmation over both, and
// the alert when an account cannot be added. It fills whatever area its host
// gives it and owns a fresh view model, so each visit starts from the
// registry. Escape closes an open overlay first; with none open it is left
// to the host (the settings window closes).
Item {
    id: root
    objectName: "calendarProvidersView"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("accounts-screen-title")

    readonly property CalendarProvidersViewModel viewModel: CalendarProvidersViewModel {}

    Component.onCompleted: viewModel.load()

    // Each overlay keeps the keyboard while open and hands it back when it
    // closes (to "Add account" after a cancelled picker, to "Remove account"
    // after a cancelled removal). What it cannot hand back, because that
    // control went or turned off (the account removed), goes to the list.
    FocusKeeper {
        container: root
        preferred: accountsList
    }

    Connections {
        target: root.viewModel
        // A new account's row takes the keyboard, not the bar's buttons.
        function onAddRequestFinished() {
            if (!root.viewModel.isShowingPermissionDeniedAlert)
                Qt.callLater(accountsList.takeFocus)
        }
    }

    RowLayout {
        id: panel
        anchors.fill: parent
        spacing: 0

        CalendarProviderAccountsListView {
            id: accountsList
            objectName: "calendarProviderAccountsList"
            Layout.preferredWidth: 250
            Layout.fillHeight: true
            accounts: root.viewModel.accounts
            canAdd: root.viewModel.canAdd
            canRemove: root.viewModel.canRemove
            tint: AppColor.accent
            onSelect: capId => root.viewModel.select(capId)
            onAddRequested: root.viewModel.requestAddProvider()
            onRemoveRequested: root.viewModel.requestRemove()
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: palette.mid
        }

        CalendarProviderDetailPaneView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: root.viewModel
        }
    }

    BusyIndicator {
        objectName: "accountsBusyIndicator"
        anchors.centerIn: panel
        running: root.viewModel.isLoading && busyDelay.elapsed
        visible: running

        Timer {
            id: busyDelay
            property bool elapsed: false
            interval: 150
            running: root.viewModel.isLoading
            onTriggered: elapsed = true
        }
    }

    // Both overlays cover the whole tab and take Escape themselves. They are
    // hidden rather than unloaded, so each hands the keyboard back while it
    // is still in the window.
    DeleteConfirmationOverlayView {
        objectName: "accountDeleteConfirmation"
        visible: root.viewModel.isDeleteConfirmationDrawn
        iconSystemName: root.viewModel.deleteConfirmationIconSystemName
        title: root.viewModel.deleteConfirmationTitle
        confirmTitleKey: "accounts-delete-confirm-button"
        cancelTitleKey: "accounts-delete-cancel-button"
        tint: AppColor.accent
        onConfirm: root.viewModel.confirmRemove()
        onCancel: root.viewModel.cancelRemove()
    }

    CalendarProviderPickerOverlayView {
        objectName: "providerPicker"
        visible: root.viewModel.isShowingProviderPicker
        providers: root.viewModel.availableProviders
        tint: AppColor.accent
        onContinueRequested: kind => root.viewModel.addProvider(kind)
        onCancel: root.viewModel.cancelProviderPicker()
    }

    // Why an account could not be added. No desktop offers calendar privacy
    // settings, so its one button closes it.
    Dialog {
        id: alert
        objectName: "accountsPermissionDeniedAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent ? parent.width - 48 : 420)
        modal: true
        padding: 20
        topPadding: 8
        title: qsTrId("accounts-permission-denied-title")
        closePolicy: Popup.CloseOnEscape

        header: Label {
            text: alert.title
            font.bold: true
            wrapMode: Text.Wrap
            padding: 20
            bottomPadding: 0
        }

        contentItem: Label {
            objectName: "accountsPermissionDeniedMessage"
            text: root.viewModel.permissionDeniedMessage
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            lineHeight: 1.15
        }

        footer: DialogButtonBox {
            Button {
                objectName: "accountsPermissionDeniedButton"
                text: qsTrId("accounts-permission-denied-open-settings-button")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }

        onClosed: {
            root.viewModel.dismissPermissionDeniedAlert()
            accountsList.takeFocus()
        }
    }

    Connections {
        target: root.viewModel
        function onPermissionDeniedAlertChanged() {
            if (root.viewModel.isShowingPermissionDeniedAlert)
                alert.open()
            else
                alert.close()
        }
    }
}
