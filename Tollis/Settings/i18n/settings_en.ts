<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Settings</name>
    <message id="user-settings-screen-title">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="user-settings-placeholder-text">
        <source>Set up your profile</source>
        <translation>Set up your profile</translation>
    </message>
    <message id="user-profile-chip-accessibility-hint">
        <source>Opens the settings</source>
        <translation>Opens the settings</translation>
    </message>
    <message id="user-settings-close-button">
        <source>Close settings</source>
        <translation>Close settings</translation>
    </message>
    <message id="user-settings-my-account-section-title">
        <source>My account</source>
        <translation>My account</translation>
    </message>
    <message id="user-settings-schedule-section-title">
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message id="accounts-screen-title">
        <source>Accounts</source>
        <translation>Accounts</translation>
    </message>
    <message id="user-settings-calendars-section-title">
        <source>Calendars</source>
        <translation>Calendars</translation>
    </message>
    <message id="user-settings-alarm-section-title">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="user-settings-help-section-title">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="user-settings-setup-chooser-title">
        <source>How would you like to use Tollis?</source>
        <translation>How would you like to use Tollis?</translation>
    </message>
    <message id="user-settings-google-sign-in-button">
        <source>Sign in with Google</source>
        <translation>Sign in with Google</translation>
    </message>
    <message id="user-settings-google-sign-in-error-text">
        <source>Signing in with Google did not work. Please try again.</source>
        <translation>Signing in with Google did not work. Please try again.</translation>
    </message>
    <message id="user-settings-setup-local-button">
        <source>Use a local profile</source>
        <translation>Use a local profile</translation>
    </message>
    <message id="user-settings-back-to-chooser-button">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="user-settings-first-name-field">
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message id="user-settings-last-name-field">
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message id="user-settings-email-field">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="user-settings-save-button">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="user-settings-save-error-text">
        <source>Your profile could not be saved. Please try again.</source>
        <translation>Your profile could not be saved. Please try again.</translation>
    </message>
    <message id="user-settings-logout-button">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="user-settings-delete-local-account-button">
        <source>Delete local account</source>
        <translation>Delete local account</translation>
    </message>
    <message id="user-settings-logout-confirm-button">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="user-settings-delete-local-account-confirm-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="user-settings-logout-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="user-settings-logout-confirmation-title">
        <source>Log out of your Google account?</source>
        <translation>Log out of your Google account?</translation>
    </message>
    <message id="user-settings-delete-local-account-confirmation-title">
        <source>Delete your local account?</source>
        <translation>Delete your local account?</translation>
    </message>
    <message id="user-settings-delete-local-account-with-data-confirmation-title">
        <source>Delete your local account? Its projects and daily tasks stay on this computer, but Tollis will no longer show them.</source>
        <translation>Delete your local account? Its projects and daily tasks stay on this computer, but Tollis will no longer show them.</translation>
    </message>
    <message id="user-settings-logout-failed-text" numerus="yes">
        <extracomment>%1: what stayed, as a list; %n: 1 for one thing named in the singular, else more</extracomment>
        <source>Logging out did not remove everything: %1 could not be removed. Please try again.</source>
        <translation>
            <numerusform>Logging out did not remove everything: %1 could not be removed. Please try again.</numerusform>
            <numerusform>Logging out did not remove everything: %1 could not be removed. Please try again.</numerusform>
        </translation>
    </message>
    <message id="user-settings-logout-kept-profile">
        <source>your profile</source>
        <translation>your profile</translation>
    </message>
    <message id="user-settings-logout-kept-google-sign-in">
        <source>the Google sign-in</source>
        <translation>the Google sign-in</translation>
    </message>
    <message id="user-settings-logout-kept-calendar-accounts">
        <source>the calendar accounts</source>
        <translation>the calendar accounts</translation>
    </message>
    <message id="user-settings-logout-kept-hidden-calendars">
        <source>the list of hidden calendars</source>
        <translation>the list of hidden calendars</translation>
    </message>
    <message id="user-settings-logout-kept-alarm-calendars">
        <source>the calendars chosen for alarms</source>
        <translation>the calendars chosen for alarms</translation>
    </message>
    <message id="user-settings-hours-section-title">
        <source>Visible hours of the schedule</source>
        <translation>Visible hours of the schedule</translation>
    </message>
    <message id="user-settings-help-message-field">
        <source>How can we help you?</source>
        <translation>How can we help you?</translation>
    </message>
    <message id="user-settings-help-send-button">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="user-settings-help-sent-title">
        <source>Message sent</source>
        <translation>Message sent</translation>
    </message>
    <message id="user-settings-help-sent-message">
        <source>Thank you for writing. We will answer you soon.</source>
        <translation>Thank you for writing. We will answer you soon.</translation>
    </message>
    <message id="user-settings-help-sent-button">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
