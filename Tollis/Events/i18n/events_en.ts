<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Events</name>
    <message id="create-event-repeat-option-never">
        <source>Never</source>
        <translation>Never</translation>
    </message>
    <message id="create-event-repeat-option-day">
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message id="create-event-repeat-option-week">
        <source>Every week</source>
        <translation>Every week</translation>
    </message>
    <message id="create-event-repeat-option-month">
        <source>Every month</source>
        <translation>Every month</translation>
    </message>
    <message id="create-event-repeat-all-days">
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message id="create-event-repeat-monthly">
        <source>Every month</source>
        <translation>Every month</translation>
    </message>
    <message id="create-event-repeat-weekend">
        <source>Every weekend</source>
        <translation>Every weekend</translation>
    </message>
    <message id="create-event-repeat-weekdays">
        <source>Every weekday</source>
        <translation>Every weekday</translation>
    </message>
    <message id="create-event-repeat-list-conjunction">
        <source>and</source>
        <translation>and</translation>
    </message>
    <message id="create-event-repeat-every-day-format">
        <source>Every %1</source>
        <translation>Every %1</translation>
    </message>
    <message id="create-event-sheet-title">
        <source>New event</source>
        <translation>New event</translation>
    </message>
    <message id="create-event-sheet-title-edit">
        <source>Edit event</source>
        <translation>Edit event</translation>
    </message>
    <message id="create-event-close-button">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="create-event-title-label">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="create-event-title-placeholder">
        <source>What is it about?</source>
        <translation>What is it about?</translation>
    </message>
    <message id="create-event-description-label">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="create-event-description-placeholder">
        <source>Notes, agenda, links</source>
        <translation>Notes, agenda, links</translation>
    </message>
    <message id="create-event-start-label">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="create-event-end-label">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="create-event-duration-caption-format">
        <source>Duration: %1</source>
        <translation>Duration: %1</translation>
    </message>
    <message id="create-event-duration-hours-format">
        <source>%1h</source>
        <translation>%1h</translation>
    </message>
    <message id="create-event-duration-minutes-format">
        <source>%1m</source>
        <translation>%1m</translation>
    </message>
    <message id="create-event-repeat-label">
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message id="create-event-repeat-select-day-hint">
        <source>Choose at least one day</source>
        <translation>Choose at least one day</translation>
    </message>
    <message id="create-event-save-button">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="meet-detail-edit-button">
        <source>Edit event</source>
        <translation>Edit event</translation>
    </message>
    <message id="meet-detail-delete-button">
        <source>Delete event</source>
        <translation>Delete event</translation>
    </message>
    <message id="meet-alarm-button">
        <source>Meeting alarm</source>
        <translation>Meeting alarm</translation>
    </message>
    <message id="meet-detail-join-button">
        <source>Join</source>
        <translation>Join</translation>
    </message>
    <message id="meet-detail-description-link-hint">
        <source>Click to open the first link</source>
        <translation>Click to open the first link</translation>
    </message>
    <message id="create-event-time-unreadable">
        <source>“%1” is not a time. Type it like %2.</source>
        <translation>“%1” is not a time. Type it like %2.</translation>
    </message>
</context>
</TS>
