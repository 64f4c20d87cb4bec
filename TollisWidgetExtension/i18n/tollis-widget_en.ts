<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TollisWidget</name>
    <message id="schedule-widget-display-name">
        <source>Tollis Schedule</source>
        <translation>Tollis Schedule</translation>
    </message>
    <message id="schedule-widget-description">
        <source>The meetings of one day from your calendars, on your desktop.</source>
        <translation>The meetings of one day from your calendars, on your desktop.</translation>
    </message>
    <message id="schedule-widget-previous-day">
        <source>Previous day</source>
        <translation>Previous day</translation>
    </message>
    <message id="schedule-widget-next-day">
        <source>Next day</source>
        <translation>Next day</translation>
    </message>
    <message id="schedule-widget-no-permission">
        <source>Tollis cannot read your calendars. Open Tollis to allow access.</source>
        <translation>Tollis cannot read your calendars. Open Tollis to allow access.</translation>
    </message>
    <message id="schedule-widget-empty-state">
        <source>No meetings to show</source>
        <translation>No meetings to show</translation>
    </message>
    <message id=" %lld">
        <source> %1</source>
        <translation> %1</translation>
    </message>
    <message id="schedule-widget-more-events">
        <source>+%1 more</source>
        <translation>+%1 more</translation>
    </message>
    <message id="schedule-widget-all-day">
        <source>All day</source>
        <translation>All day</translation>
    </message>
    <message id="schedule-widget-menu-start-at-login">
        <source>Start at login</source>
        <translation>Start at login</translation>
    </message>
    <message id="schedule-widget-menu-close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
