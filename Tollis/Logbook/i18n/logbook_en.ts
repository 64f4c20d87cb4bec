<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Logbook</name>
    <message id="bitacora-entry-placeholder">
        <source>Write today's notes for this project…</source>
        <translation>Write today's notes for this project…</translation>
    </message>
    <message id="bitacora-delete-confirmation-title">
        <source>Delete this note?</source>
        <translation>Delete this note?</translation>
    </message>
    <message id="bitacora-delete-confirm-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="bitacora-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="bitacora-delete-error-title">
        <source>The note could not be deleted</source>
        <translation>The note could not be deleted</translation>
    </message>
    <message id="bitacora-previous-day">
        <source>Previous day</source>
        <translation>Previous day</translation>
    </message>
    <message id="bitacora-next-day">
        <source>Next day</source>
        <translation>Next day</translation>
    </message>
    <message id="bitacora-delete-button">
        <source>Delete note</source>
        <translation>Delete note</translation>
    </message>
    <message id="bitacora-saved-mark">
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
</TS>
