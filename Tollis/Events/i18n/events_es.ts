<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Events</name>
    <message id="create-event-repeat-option-never">
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message id="create-event-repeat-option-day">
        <source>Every day</source>
        <translation>Cada día</translation>
    </message>
    <message id="create-event-repeat-option-week">
        <source>Every week</source>
        <translation>Cada semana</translation>
    </message>
    <message id="create-event-repeat-option-month">
        <source>Every month</source>
        <translation>Cada mes</translation>
    </message>
    <message id="create-event-repeat-all-days">
        <source>Every day</source>
        <translation>Todos los días</translation>
    </message>
    <message id="create-event-repeat-monthly">
        <source>Every month</source>
        <translation>Cada mes</translation>
    </message>
    <message id="create-event-repeat-weekend">
        <source>Every weekend</source>
        <translation>Todos los fines de semana</translation>
    </message>
    <message id="create-event-repeat-weekdays">
        <source>Every weekday</source>
        <translation>De lunes a viernes</translation>
    </message>
    <message id="create-event-repeat-list-conjunction">
        <source>and</source>
        <translation>y</translation>
    </message>
    <message id="create-event-repeat-every-day-format">
        <source>Every %1</source>
        <translation>Todos los %1</translation>
    </message>
    <message id="create-event-sheet-title">
        <source>New event</source>
        <translation>Nuevo evento</translation>
    </message>
    <message id="create-event-sheet-title-edit">
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message id="create-event-close-button">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="create-event-title-label">
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message id="create-event-title-placeholder">
        <source>What is it about?</source>
        <translation>¿De qué se trata?</translation>
    </message>
    <message id="create-event-description-label">
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message id="create-event-description-placeholder">
        <source>Notes, agenda, links</source>
        <translation>Notas, agenda, enlaces</translation>
    </message>
    <message id="create-event-start-label">
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message id="create-event-end-label">
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message id="create-event-duration-caption-format">
        <source>Duration: %1</source>
        <translation>Duración: %1</translation>
    </message>
    <message id="create-event-duration-hours-format">
        <source>%1h</source>
        <translation>%1 h</translation>
    </message>
    <message id="create-event-duration-minutes-format">
        <source>%1m</source>
        <translation>%1 min</translation>
    </message>
    <message id="create-event-repeat-label">
        <source>Repeat</source>
        <translation>Repetir</translation>
    </message>
    <message id="create-event-repeat-select-day-hint">
        <source>Choose at least one day</source>
        <translation>Elige al menos un día</translation>
    </message>
    <message id="create-event-save-button">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="meet-detail-edit-button">
        <source>Edit event</source>
        <translation>Editar evento</translation>
    </message>
    <message id="meet-detail-delete-button">
        <source>Delete event</source>
        <translation>Eliminar evento</translation>
    </message>
    <message id="meet-alarm-button">
        <source>Meeting alarm</source>
        <translation>Alarma de la reunión</translation>
    </message>
    <message id="meet-detail-join-button">
        <source>Join</source>
        <translation>Unirse</translation>
    </message>
    <message id="meet-detail-description-link-hint">
        <source>Click to open the first link</source>
        <translation>Haz clic para abrir el primer enlace</translation>
    </message>
    <message id="create-event-time-unreadable">
        <source>“%1” is not a time. Type it like %2.</source>
        <translation>«%1» no es una hora. Escríbela así: %2.</translation>
    </message>
</context>
</TS>
