<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Schedule</name>
    <message id="daily-events-screen-title">
        <source>Schedule</source>
        <translation>Agenda</translation>
    </message>
    <message id="create-event-generic-error">
        <source>The event could not be saved. Check the title and the times and try again.</source>
        <translation>No se pudo guardar el evento. Revisa el título y las horas e inténtalo de nuevo.</translation>
    </message>
    <message id="daily-events-permission-denied-title">
        <source>No access to your calendars</source>
        <translation>Sin acceso a tus calendarios</translation>
    </message>
    <message id="daily-events-permission-denied-message">
        <source>Tollis cannot read your calendar folder. Check that it exists and that you may read and write it, then open the schedule again.</source>
        <translation>Tollis no puede leer tu carpeta de calendarios. Comprueba que existe y que puedes leerla y escribir en ella, y vuelve a abrir la agenda.</translation>
    </message>
    <message id="meet-delete-error-title">
        <source>The event could not be deleted</source>
        <translation>No se pudo eliminar el evento</translation>
    </message>
    <message id="meet-delete-confirmation-title">
        <source>Delete this event?</source>
        <translation>¿Eliminar este evento?</translation>
    </message>
    <message id="meet-delete-confirm-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="meet-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="daily-events-alarm-sheet-close-button">
        <source>Close</source>
        <translation>Cerrar</translation>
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
        <translation>Alarma activada</translation>
    </message>
    <message id="daily-event-card-alarm-off">
        <source>Alarm off</source>
        <translation>Alarma desactivada</translation>
    </message>
    <message id="daily-events-timeline-create-button">
        <source>New event at %1</source>
        <translation>Nuevo evento a las %1</translation>
    </message>
    <message id="daily-events-timeline-create-hint">
        <source>Up and Down arrows choose the time</source>
        <translation>Las flechas arriba y abajo eligen la hora</translation>
    </message>
    <message id="meet-alarm-day-button">
        <source>Alarms for the day's meetings</source>
        <translation>Alarmas de las reuniones del día</translation>
    </message>
    <message id="daily-events-previous-day-button">
        <source>Previous day</source>
        <translation>Día anterior</translation>
    </message>
    <message id="daily-events-next-day-button">
        <source>Next day</source>
        <translation>Día siguiente</translation>
    </message>
    <message id="daily-events-all-day-section-title">
        <source>All day</source>
        <translation>Todo el día</translation>
    </message>
    <message id="daily-events-all-day-empty-state-text">
        <source>No all-day events</source>
        <translation>No hay eventos de todo el día</translation>
    </message>
    <message id="daily-events-visible-hours-start-later">
        <source>Start an hour later (now %1)</source>
        <translation>Empezar una hora más tarde (ahora %1)</translation>
    </message>
    <message id="daily-events-visible-hours-start-earlier">
        <source>Start an hour earlier (now %1)</source>
        <translation>Empezar una hora antes (ahora %1)</translation>
    </message>
    <message id="daily-events-visible-hours-end-later">
        <source>End an hour later (now %1)</source>
        <translation>Terminar una hora más tarde (ahora %1)</translation>
    </message>
    <message id="daily-events-visible-hours-end-earlier">
        <source>End an hour earlier (now %1)</source>
        <translation>Terminar una hora antes (ahora %1)</translation>
    </message>
    <message id="meet-detail-dialog-name">
        <source>Event details: %1</source>
        <translation>Detalles del evento: %1</translation>
    </message>
</context>
</TS>
