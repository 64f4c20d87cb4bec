<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TollisWidget</name>
    <message id="schedule-widget-display-name">
        <source>Tollis Schedule</source>
        <translation>Agenda de Tollis</translation>
    </message>
    <message id="schedule-widget-description">
        <source>The meetings of one day from your calendars, on your desktop.</source>
        <translation>Las reuniones de un día de tus calendarios, en tu escritorio.</translation>
    </message>
    <message id="schedule-widget-previous-day">
        <source>Previous day</source>
        <translation>Día anterior</translation>
    </message>
    <message id="schedule-widget-next-day">
        <source>Next day</source>
        <translation>Día siguiente</translation>
    </message>
    <message id="schedule-widget-no-permission">
        <source>Tollis cannot read your calendars. Open Tollis to allow access.</source>
        <translation>Tollis no puede leer tus calendarios. Abre Tollis para permitir el acceso.</translation>
    </message>
    <message id="schedule-widget-empty-state">
        <source>No meetings to show</source>
        <translation>No hay reuniones que mostrar</translation>
    </message>
    <message id=" %lld">
        <source> %1</source>
        <translation> %1</translation>
    </message>
    <message id="schedule-widget-more-events">
        <source>+%1 more</source>
        <translation>+%1 más</translation>
    </message>
    <message id="schedule-widget-all-day">
        <source>All day</source>
        <translation>Todo el día</translation>
    </message>
    <message id="schedule-widget-menu-start-at-login">
        <source>Start at login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message id="schedule-widget-menu-close">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>
