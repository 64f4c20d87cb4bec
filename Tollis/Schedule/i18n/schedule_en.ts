<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Schedule</name>
    <message id="daily-events-screen-title">
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message id="create-event-generic-error">
        <source>The event could not be saved. Check the title and the times and try again.</source>
        <translation>The event could not be saved. Check the title and the times and try again.</translation>
    </message>
    <message id="daily-events-permission-denied-title">
        <source>No access to your calendars</source>
        <translation>No access to your calendars</translation>
    </message>
    <message id="daily-events-permission-denied-message">
        <source>Tollis cannot read your calendar folder. Check that it exists and that you may read and write it, then open the schedule again.</source>
        <translation>Tollis cannot read your calendar folder. Check that it exists and that you may read and write it, then open the schedule again.</translation>
    </message>
    <message id="meet-delete-error-title">
        <source>The event could not be deleted</source>
        <translation>The event could not be deleted</translation>
    </message>
    <message id="meet-delete-confirmation-title">
        <source>Delete this event?</source>
        <translation>Delete this event?</translation>
    </message>
    <message id="meet-delete-confirm-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="meet-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="daily-events-alarm-sheet-close-button">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="daily-event-card-start-time">
        <source>- %1</source>
        <translation>- %1</translation>
    </message>
    <message id="daily-event-card-time-range">
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message id="daily-event-card-alarm-on">
        <source>Alarm on</source>
        <translation>Alarm on</translation>
    </message>
    <message id="daily-event-card-alarm-off">
        <source>Alarm off</source>
        <translation>Alarm off</translation>
    </message>
    <message id="daily-events-timeline-create-button">
        <source>New event at %1</source>
        <translation>New event at %1</translation>
    </message>
    <message id="daily-events-timeline-create-hint">
        <source>Up and Down arrows choose the time</source>
        <translation>Up and Down arrows choose the time</translation>
    </message>
    <message id="meet-alarm-day-button">
        <source>Alarms for the day's meetings</source>
        <translation>Alarms for the day's meetings</translation>
    </message>
    <message id="daily-events-previous-day-button">
        <source>Previous day</source>
        <translation>Previous day</translation>
    </message>
    <message id="daily-events-next-day-button">
        <source>Next day</source>
        <translation>Next day</translation>
    </message>
    <message id="daily-events-all-day-section-title">
        <source>All day</source>
        <translation>All day</translation>
    </message>
    <message id="daily-events-all-day-empty-state-text">
        <source>No all-day events</source>
        <translation>No all-day events</translation>
    </message>
    <message id="daily-events-visible-hours-start-later">
        <source>Start an hour later (now %1)</source>
        <translation>Start an hour later (now %1)</translation>
    </message>
    <message id="daily-events-visible-hours-start-earlier">
        <source>Start an hour earlier (now %1)</source>
        <translation>Start an hour earlier (now %1)</translation>
    </message>
    <message id="daily-events-visible-hours-end-later">
        <source>End an hour later (now %1)</source>
        <translation>End an hour later (now %1)</translation>
    </message>
    <message id="daily-events-visible-hours-end-earlier">
        <source>End an hour earlier (now %1)</source>
        <translation>End an hour earlier (now %1)</translation>
    </message>
    <message id="meet-detail-dialog-name">
        <source>Event details: %1</source>
        <translation>Event details: %1</translation>
    </message>
</context>
</TS>
