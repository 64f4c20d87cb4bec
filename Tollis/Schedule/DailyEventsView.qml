import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The daily schedule screen: the date navigator over a split view of the
// day's schedule (all-day section, divider, timeline) and the schedule
// projects pane. It opens the event form for a new event or an edit, the
// meeting of a tapped alarm in a sheet, the delete confirmation and two
// alerts. The window hands over a tapped alarm and a picked day through
// `handOff`; the screen clears each once it has acted on it.
// State and rules: DailyEventsViewModel.
Item {
    id: root
    objectName: "dailyEventsView"

    property ContentViewModel handOff

    readonly property DailyEventsViewModel viewModel: screen

    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("daily-events-screen-title")

    DailyEventsViewModel {
        id: screen
        handOff: root.handOff
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 0.05 * root.width
        anchors.rightMargin: 0.05 * root.width
        spacing: 0

        DailyEventsDateNavigatorView {
            Layout.fillWidth: true
            selectedDate: screen.selectedDate
            minDate: screen.minDate
            maxDate: screen.maxDate
            dayEvents: screen.timedEvents
            onDateRequested: (date) => screen.selectDate(date)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
        }

        SplitView {
            objectName: "dailyEventsSplitView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            Item {
                id: scheduleColumn
                objectName: "dailyEventsScheduleColumn"
                SplitView.minimumWidth: 320
                SplitView.fillWidth: true

                ScrollView {
                    id: scroller
                    anchors.fill: parent
                    contentWidth: availableWidth
                    clip: true
                    // Tab to a card below the fold scrolls it into view.
                    FocusScroller.enabled: true

                    Column {
                        // Clear of the scroll bar, which lies over the content.
                        width: scroller.availableWidth - scroller.ScrollBar.vertical.width - 4
                        topPadding: 12

                        AllDayEventsSectionView {
                            id: allDaySection
                            width: parent.width
                            meets: screen.allDayEvents
                            onEditRequested: (meet) => screen.requestEdit(meet)
                            onDeleteRequested: (meet) => screen.requestDelete(meet)
                        }

                        Item {
                            width: parent.width
                            height: 8 + 1.5

                            Rectangle {
                                y: 8
                                width: parent.width
                                height: 1.5
                                color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.2)
                            }
                        }

                        Item {
                            width: parent.width
                            height: 16
                        }

                        DailyScheduleTimelineView {
                            id: timelineView
                            width: parent.width
                            meets: screen.timedEvents
                            startHour: screen.startHour
                            endHour: screen.endHour
                            selectedDate: screen.selectedDate
                            onCreateRequested: (start) => screen.requestCreate(start)
                            onEditRequested: (meet) => screen.requestEdit(meet)
                            onDeleteRequested: (meet) => screen.requestDelete(meet)
                        }
                    }
                }

                // A load that takes a while shows; a quick one does not flash.
                BusyIndicator {
                    objectName: "dailyEventsLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 16
                    width: 28
                    height: 28
                    running: screen.isLoading && loadingDelay.elapsed
                    visible: running

                    Timer {
                        id: loadingDelay
                        property bool elapsed: false
                        interval: 150
                        running: screen.isLoading
                        onTriggered: elapsed = true
                        onRunningChanged: if (!running) elapsed = false
                    }
                }
            }

            // The schedule projects pane, made once; it follows the day.
            Item {
                id: projectsPaneSlot
                objectName: "scheduleProjectsPaneSlot"
                SplitView.minimumWidth: 280
                SplitView.preferredWidth: 0.3 * root.width
                SplitView.maximumWidth: 0.5 * root.width

                ScheduleProjectsPaneView {
                    anchors.fill: parent
                    selectedDate: screen.selectedDate
                }
            }
        }
    }

    // ----- Sheets and alerts -----

    // The meeting of a tapped alarm.
    Dialog {
        id: alarmSheet
        objectName: "dailyEventsAlarmSheet"

        readonly property bool wanted: screen.hasMeetOpenedFromAlarm
        onWantedChanged: wanted ? open() : close()
        onClosed: screen.closeAlarmSheet()

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: true
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        // Names the sheet for screen readers; no title row is drawn.
        title: alarmDetail.item ? qsTrId("meet-detail-dialog-name").arg(alarmDetail.item.viewModel.name) : ""
        header: null
        footer: null

        background: Rectangle {
            radius: 12
            color: alarmSheet.palette.window
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }

        contentItem: ColumnLayout {
            spacing: 0

            ToolButton {
                objectName: "dailyEventsAlarmSheetClose"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 10
                Layout.rightMargin: 10
                flat: true
                background: null
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("xmark.circle.fill")
                icon.color: palette.placeholderText
                icon.width: 20
                icon.height: 20
                padding: 2
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTrId("daily-events-alarm-sheet-close-button")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: screen.closeAlarmSheet()
            }

            Loader {
                id: alarmDetail
                Layout.alignment: Qt.AlignHCenter
                active: screen.hasMeetOpenedFromAlarm
                sourceComponent: MeetDetailView {
                    objectName: "dailyEventsAlarmSheetDetail"
                    meet: screen.meetOpenedFromAlarm
                    background: null
                    topPadding: 0
                    onEditRequested: screen.editMeetOpenedFromAlarm()
                    onDeleteRequested: screen.deleteMeetOpenedFromAlarm()
                }
            }
        }
    }

    // The event form: a new event from the timeline, or a meeting's edit.
    // Each opening gets a fresh form.
    Loader {
        id: eventFormLoader
        objectName: "dailyEventsEventFormLoader"
        property CreateEventViewModel form: null
        active: form !== null
        sourceComponent: CreateEventView {
            viewModel: eventFormLoader.form
            onClosed: screen.eventFormClosed()
        }
    }

    Connections {
        target: screen
        function onEventFormChanged() {
            if (screen.isShowingEventForm && eventFormLoader.form !== screen.eventForm) {
                eventFormLoader.form = null
                eventFormLoader.form = screen.eventForm
                eventFormLoader.item.open()
            } else if (!screen.isShowingEventForm && eventFormLoader.item && eventFormLoader.item.opened) {
                eventFormLoader.item.close()
            }
        }
    }

    DeleteConfirmationOverlayView {
        id: deleteConfirmation
        objectName: "dailyEventsDeleteConfirmation"
        visible: screen.hasMeetPendingDeletion
        iconSystemName: "trash"
        title: "meet-delete-confirmation-title"
        confirmTitleKey: "meet-delete-confirm-button"
        cancelTitleKey: "meet-delete-cancel-button"
        tint: AppColor.accent
        // The keyboard goes on from the meeting: once deleted, to the card
        // or row beside it, else to the day's lane; kept, back to its own.
        onConfirm: {
            const id = screen.meetPendingDeletionId
            focusAfterClose = timelineView.focusAfterRemoving(id) ?? allDaySection.focusAfterRemoving(id)
                              ?? timelineView.laneItem
            screen.confirmDeletion()
        }
        onCancel: {
            const id = screen.meetPendingDeletionId
            focusAfterClose = timelineView.cardOf(id) ?? allDaySection.rowOf(id)
            screen.cancelDeletion()
        }
    }

    Dialog {
        objectName: "dailyEventsPermissionAlert"
        readonly property bool wanted: screen.isShowingPermissionDeniedAlert
        onWantedChanged: wanted ? open() : close()
        onClosed: screen.dismissPermissionAlert()
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(400, parent ? parent.width - 40 : 400)
        modal: true
        title: qsTrId("daily-events-permission-denied-title")
        standardButtons: Dialog.Ok

        Label {
            width: parent.width
            text: qsTrId("daily-events-permission-denied-message")
            wrapMode: Text.Wrap
        }
    }

    Dialog {
        objectName: "dailyEventsDeleteErrorAlert"
        readonly property bool wanted: screen.hasDeleteErrorMessage
        onWantedChanged: wanted ? open() : close()
        onClosed: screen.dismissDeleteError()
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(400, parent ? parent.width - 40 : 400)
        modal: true
        title: qsTrId("meet-delete-error-title")
        standardButtons: Dialog.Ok

        Label {
            objectName: "dailyEventsDeleteErrorText"
            width: parent.width
            text: screen.deleteErrorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
