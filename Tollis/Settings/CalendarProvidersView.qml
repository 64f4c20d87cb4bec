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
    readonly property bool isShowingOverlay: viewModel.isShowingProviderPicker || viewModel.isDeleteConfirmationDrawn

    Component.onCompleted: viewModel.load()

    onIsShowingOverlayChanged: {
        if (isShowingOverlay)
            overlays.forceActiveFocus(Qt.OtherFocusReason)
        else
            Qt.callLater(root.restoreFocus)
    }

    // After an overlay closes, the focus it held goes back to the list
    // (once the list takes focus again); focus the user put elsewhere stays.
    function restoreFocus() {
        let inOverlay = false
        for (let item = Window.activeFocusItem; item && !inOverlay; item = item.parent)
            inOverlay = item === overlays
        if (!Window.activeFocusItem || Window.activeFocusItem === Window.contentItem || inOverlay)
            accountsList.takeFocus()
    }

    RowLayout {
        id: panel
        anchors.fill: parent
        spacing: 0
        // Under an overlay nothing takes the keyboard focus, so Tab stays in it.
        enabled: !root.isShowingOverlay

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

    // Both overlays cover the whole tab; Escape closes the topmost.
    FocusScope {
        id: overlays
        anchors.fill: parent
        visible: root.isShowingOverlay

        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape && root.isShowingOverlay
        Keys.onEscapePressed: event => event.accepted = root.viewModel.closeTopOverlay()

        Loader {
            anchors.fill: parent
            focus: active
            active: root.viewModel.isDeleteConfirmationDrawn
            sourceComponent: DeleteConfirmationOverlayView {
                objectName: "accountDeleteConfirmation"
                iconSystemName: root.viewModel.deleteConfirmationIconSystemName
                title: root.viewModel.deleteConfirmationTitle
                confirmTitleKey: "accounts-delete-confirm-button"
                cancelTitleKey: "accounts-delete-cancel-button"
                tint: AppColor.accent
                onConfirm: root.viewModel.confirmRemove()
                onCancel: root.viewModel.cancelRemove()
            }
        }

        Loader {
            anchors.fill: parent
            focus: active
            active: root.viewModel.isShowingProviderPicker
            sourceComponent: CalendarProviderPickerOverlayView {
                objectName: "providerPicker"
                focus: true
                providers: root.viewModel.availableProviders
                tint: AppColor.accent
                onContinueRequested: kind => root.viewModel.addProvider(kind)
                onCancel: root.viewModel.cancelProviderPicker()
            }
        }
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
