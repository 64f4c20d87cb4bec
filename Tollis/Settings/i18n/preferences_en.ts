<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Settings</name>
    <message id="meet-alarm-detail-section-title">
        <source>Meeting alarms</source>
        <translation>Meeting alarms</translation>
    </message>
    <message id="meet-alarm-mode-title">
        <source>Alarm sound</source>
        <translation>Alarm sound</translation>
    </message>
    <message id="meet-alarm-mode-voice">
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message id="meet-alarm-mode-hero">
        <source>Hero</source>
        <translation>Hero</translation>
    </message>
    <message id="meet-alarm-mode-funk">
        <source>Funk</source>
        <translation>Funk</translation>
    </message>
    <message id="meet-alarm-voice-language-title">
        <source>Voice language</source>
        <translation>Voice language</translation>
    </message>
    <message id="meet-alarm-voice-language-spanish">
        <source>Spanish</source>
        <translation>Spanish</translation>
    </message>
    <message id="meet-alarm-voice-language-english">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="meet-alarm-sample-preview-button">
        <source>Play a sample alarm</source>
        <translation>Play a sample alarm</translation>
    </message>
    <message id="meet-alarm-sample-preview-busy">
        <source>Scheduling the sample alarm</source>
        <translation>Scheduling the sample alarm</translation>
    </message>
    <message id="meet-alarm-delete-all-button">
        <source>Remove all alarms</source>
        <translation>Remove all alarms</translation>
    </message>
    <message id="meet-alarm-delete-all-busy">
        <source>Removing all alarms</source>
        <translation>Removing all alarms</translation>
    </message>
    <message id="meet-alarm-message-title">
        <source>Spoken message</source>
        <translation>Spoken message</translation>
    </message>
    <message id="meet-alarm-message-placeholder">
        <source>Time for {event}</source>
        <translation>Time for {event}</translation>
    </message>
    <message id="meet-alarm-message-hint">
        <source>Write {event} where the meeting's name goes. Leave it empty to hear the standard sentence.</source>
        <translation>Write {event} where the meeting's name goes. Leave it empty to hear the standard sentence.</translation>
    </message>
    <message id="meet-alarm-message-error">
        <source>The message must contain {event}, written exactly like that.</source>
        <translation>The message must contain {event}, written exactly like that.</translation>
    </message>
    <message id="meet-alarm-banner-style-warning">
        <source>Your desktop shows Tollis notifications as banners that close by themselves, so a spoken alarm can go by unseen. Choose notifications that stay on screen in the desktop's settings.</source>
        <translation>Your desktop shows Tollis notifications as banners that close by themselves, so a spoken alarm can go by unseen. Choose notifications that stay on screen in the desktop's settings.</translation>
    </message>
    <message id="meet-alarm-no-notifications-warning">
        <source>No notification service is running on this desktop, so alarms cannot be shown. Check the desktop's notification settings.</source>
        <translation>No notification service is running on this desktop, so alarms cannot be shown. Check the desktop's notification settings.</translation>
    </message>
    <message id="meet-alarm-open-notification-settings-button">
        <source>Open notification settings</source>
        <translation>Open notification settings</translation>
    </message>
    <message id="meet-alarm-delete-all-confirmation-title">
        <source>Remove every meeting alarm that is set?</source>
        <translation>Remove every meeting alarm that is set?</translation>
    </message>
    <message id="meet-alarm-delete-all-confirm-button">
        <source>Remove all</source>
        <translation>Remove all</translation>
    </message>
    <message id="meet-alarm-delete-all-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="user-settings-calendars-empty-state">
        <source>No calendars to show. Add a calendar account in Accounts.</source>
        <translation>No calendars to show. Add a calendar account in Accounts.</translation>
    </message>
    <message id="user-settings-calendars-loading">
        <source>Loading calendars</source>
        <translation>Loading calendars</translation>
    </message>
    <message id="user-settings-calendars-activate-column">
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="user-settings-calendars-alarm-column">
        <source>Alarms</source>
        <translation>Alarms</translation>
    </message>
    <message id="user-settings-calendars-activate-switch">
        <source>Show %1</source>
        <translation>Show %1</translation>
    </message>
    <message id="user-settings-calendars-alarm-switch">
        <source>Alarms for %1</source>
        <translation>Alarms for %1</translation>
    </message>
    <message id="user-settings-calendars-default-calendar-title">
        <source>Calendar for new events</source>
        <translation>Calendar for new events</translation>
    </message>
    <message id="user-settings-calendars-default-calendar-none">
        <source>None chosen</source>
        <translation>None chosen</translation>
    </message>
</context>
</TS>
