<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Tollis</name>
    <message id="sidebar-menu-title">
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message id="sidebar-agenda-link">
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message id="sidebar-projects-link">
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message id="sidebar-bitacora-link">
        <source>Logbook</source>
        <translation>Logbook</translation>
    </message>
    <message id="sidebar-toggle-hide">
        <source>Hide sidebar</source>
        <translation>Hide sidebar</translation>
    </message>
    <message id="sidebar-toggle-show">
        <source>Show sidebar</source>
        <translation>Show sidebar</translation>
    </message>
    <message id="detail-select-option-text">
        <source>Choose an option in the sidebar</source>
        <translation>Choose an option in the sidebar</translation>
    </message>
    <message id="bitacora-screen-title">
        <source>Logbook</source>
        <translation>Logbook</translation>
    </message>
    <message id="screen-placeholder-text">
        <source>This screen arrives in a coming version.</source>
        <translation>This screen arrives in a coming version.</translation>
    </message>
    <message id="common-close-button">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="meet-alarm-notification-body">
        <source>It's time for your meeting.</source>
        <translation>It's time for your meeting.</translation>
    </message>
</context>
</TS>
