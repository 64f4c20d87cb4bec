<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Logbook</name>
    <message id="bitacora-entry-placeholder">
        <source>Write today's notes for this project…</source>
        <translation>Escribe las notas de hoy para este proyecto…</translation>
    </message>
    <message id="bitacora-delete-confirmation-title">
        <source>Delete this note?</source>
        <translation>¿Eliminar esta nota?</translation>
    </message>
    <message id="bitacora-delete-confirm-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="bitacora-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="bitacora-delete-error-title">
        <source>The note could not be deleted</source>
        <translation>No se pudo eliminar la nota</translation>
    </message>
    <message id="bitacora-previous-day">
        <source>Previous day</source>
        <translation>Día anterior</translation>
    </message>
    <message id="bitacora-next-day">
        <source>Next day</source>
        <translation>Día siguiente</translation>
    </message>
    <message id="bitacora-delete-button">
        <source>Delete note</source>
        <translation>Eliminar nota</translation>
    </message>
    <message id="bitacora-saved-mark">
        <source>Saved</source>
        <translation>Guardado</translation>
    </message>
</context>
</TS>
