import QtQuick
import QtQuick.Controls
import Tollis

// The deletion of a list's completed tasks, over the whole host: the
// confirmation while one is pending, busy while they go, and an alert
// when they could not be deleted. `viewModel` is the host's view model,
// which keeps the pending deletion and its outcome.
DeleteConfirmationOverlayView {
    id: root
    objectName: "completedTasksDeleteConfirmation"

    required property QtObject viewModel
    // The alert's narrowest width, within the window.
    property real alertMinimumWidth: 320

    visible: viewModel.hasCompletedTasksPendingDeletion
    iconSystemName: "trash"
    title: viewModel.completedTasksDeletionTitle
    confirmTitleKey: "tasks-delete-completed-confirm-button"
    cancelTitleKey: "tasks-delete-completed-cancel-button"
    tint: AppColor.accent
    isLoading: viewModel.isDeletingCompletedTasks
    onConfirm: viewModel.confirmDeleteAllCompletedTasks()
    onCancel: viewModel.cancelDeleteAllCompletedTasks()

    Connections {
        target: root.viewModel
        function onCompletedTasksDeletionErrorChanged() {
            if (root.viewModel.isCompletedTasksDeletionErrorShown)
                errorAlert.open()
            else
                errorAlert.close()
        }
    }

    // One button; Escape closes it too.
    Dialog {
        id: errorAlert
        objectName: "completedTasksDeletionErrorAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(Math.max(implicitWidth, root.alertMinimumWidth), root.Window.width - 40)
        modal: true
        padding: 16
        title: qsTrId("tasks-delete-completed-error-title")
        standardButtons: Dialog.Ok
        onClosed: root.viewModel.isCompletedTasksDeletionErrorShown = false

        header: Label {
            text: errorAlert.title
            wrapMode: Text.Wrap
            font.bold: true
            padding: 16
            bottomPadding: 0
        }

        Label {
            objectName: "completedTasksDeletionErrorText"
            width: parent.width
            text: root.viewModel.completedTasksDeletionErrorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
