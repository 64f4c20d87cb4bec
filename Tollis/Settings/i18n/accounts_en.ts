<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Settings</name>
    <message id="accounts-list-name">
        <source>Calendar accounts</source>
        <translation>Calendar accounts</translation>
    </message>
    <message id="accounts-empty-state-text">
        <source>No calendar accounts yet</source>
        <translation>No calendar accounts yet</translation>
    </message>
    <message id="accounts-select-account-text">
        <source>Select an account to see its settings</source>
        <translation>Select an account to see its settings</translation>
    </message>
    <message id="accounts-add-button">
        <source>Add account</source>
        <translation>Add account</translation>
    </message>
    <message id="accounts-remove-button">
        <source>Remove account</source>
        <translation>Remove account</translation>
    </message>
    <message id="accounts-enable-toggle">
        <source>Use this account</source>
        <translation>Use this account</translation>
    </message>
    <message id="accounts-description-field">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="accounts-email-field">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="accounts-provider-picker-title">
        <source>Add a calendar account</source>
        <translation>Add a calendar account</translation>
    </message>
    <message id="accounts-provider-picker-continue-button">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="accounts-provider-picker-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="accounts-delete-confirmation-title">
        <source>Remove the %1 account? Its meetings will no longer show in Tollis.</source>
        <translation>Remove the %1 account? Its meetings will no longer show in Tollis.</translation>
    </message>
    <message id="accounts-delete-confirm-button">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="accounts-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="accounts-permission-denied-title">
        <source>The account could not be added</source>
        <translation>The account could not be added</translation>
    </message>
    <message id="accounts-permission-denied-message">
        <source>Tollis reads your calendars from this folder:
%1
It must be a folder you can read and write. Check it and try again.</source>
        <translation>Tollis reads your calendars from this folder:
%1
It must be a folder you can read and write. Check it and try again.</translation>
    </message>
    <message id="accounts-kind-not-served-message">
        <source>This kind of calendar account cannot be used on this computer.</source>
        <translation>This kind of calendar account cannot be used on this computer.</translation>
    </message>
    <message id="accounts-registry-unavailable-message">
        <source>Your calendar accounts could not be opened: the keyring that keeps their key is locked or not running. Unlock it and try again.</source>
        <translation>Your calendar accounts could not be opened: the keyring that keeps their key is locked or not running. Unlock it and try again.</translation>
    </message>
    <message id="accounts-permission-denied-open-settings-button">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
