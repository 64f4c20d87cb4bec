<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Settings</name>
    <message id="meet-alarm-detail-section-title">
        <source>Meeting alarms</source>
        <translation>Alarmas de reuniones</translation>
    </message>
    <message id="meet-alarm-mode-title">
        <source>Alarm sound</source>
        <translation>Sonido de la alarma</translation>
    </message>
    <message id="meet-alarm-mode-voice">
        <source>Voice</source>
        <translation>Voz</translation>
    </message>
    <message id="meet-alarm-mode-hero">
        <source>Hero</source>
        <translation>Héroe</translation>
    </message>
    <message id="meet-alarm-mode-funk">
        <source>Funk</source>
        <translation>Funk</translation>
    </message>
    <message id="meet-alarm-voice-language-title">
        <source>Voice language</source>
        <translation>Idioma de la voz</translation>
    </message>
    <message id="meet-alarm-voice-language-spanish">
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message id="meet-alarm-voice-language-english">
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message id="meet-alarm-sample-preview-button">
        <source>Play a sample alarm</source>
        <translation>Reproducir una alarma de prueba</translation>
    </message>
    <message id="meet-alarm-sample-preview-busy">
        <source>Scheduling the sample alarm</source>
        <translation>Programando la alarma de prueba</translation>
    </message>
    <message id="meet-alarm-delete-all-button">
        <source>Remove all alarms</source>
        <translation>Eliminar todas las alarmas</translation>
    </message>
    <message id="meet-alarm-delete-all-busy">
        <source>Removing all alarms</source>
        <translation>Eliminando todas las alarmas</translation>
    </message>
    <message id="meet-alarm-message-title">
        <source>Spoken message</source>
        <translation>Mensaje hablado</translation>
    </message>
    <message id="meet-alarm-message-placeholder">
        <source>Time for {event}</source>
        <translation>Es la hora de {event}</translation>
    </message>
    <message id="meet-alarm-message-hint">
        <source>Write {event} where the meeting's name goes. Leave it empty to hear the standard sentence.</source>
        <translation>Escribe {event} donde va el nombre de la reunión. Déjalo vacío para oír la frase de siempre.</translation>
    </message>
    <message id="meet-alarm-message-error">
        <source>The message must contain {event}, written exactly like that.</source>
        <translation>El mensaje debe contener {event}, escrito exactamente así.</translation>
    </message>
    <message id="meet-alarm-banner-style-warning">
        <source>Your desktop shows Tollis notifications as banners that close by themselves, so a spoken alarm can go by unseen. Choose notifications that stay on screen in the desktop's settings.</source>
        <translation>Tu escritorio muestra las notificaciones de Tollis como avisos que se cierran solos, así que una alarma hablada puede pasar sin que la veas. Elige notificaciones que se queden en pantalla en los ajustes del escritorio.</translation>
    </message>
    <message id="meet-alarm-no-notifications-warning">
        <source>No notification service is running on this desktop, so alarms cannot be shown. Check the desktop's notification settings.</source>
        <translation>No hay ningún servicio de notificaciones en este escritorio, así que las alarmas no se pueden mostrar. Revisa los ajustes de notificaciones del escritorio.</translation>
    </message>
    <message id="meet-alarm-open-notification-settings-button">
        <source>Open notification settings</source>
        <translation>Abrir ajustes de notificaciones</translation>
    </message>
    <message id="meet-alarm-delete-all-confirmation-title">
        <source>Remove every meeting alarm that is set?</source>
        <translation>¿Eliminar todas las alarmas de reuniones programadas?</translation>
    </message>
    <message id="meet-alarm-delete-all-confirm-button">
        <source>Remove all</source>
        <translation>Eliminar todas</translation>
    </message>
    <message id="meet-alarm-delete-all-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="user-settings-calendars-empty-state">
        <source>No calendars to show. Add a calendar account in Accounts.</source>
        <translation>No hay calendarios que mostrar. Añade una cuenta de calendario en Cuentas.</translation>
    </message>
    <message id="user-settings-calendars-loading">
        <source>Loading calendars</source>
        <translation>Cargando calendarios</translation>
    </message>
    <message id="user-settings-calendars-activate-column">
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message id="user-settings-calendars-alarm-column">
        <source>Alarms</source>
        <translation>Alarmas</translation>
    </message>
    <message id="user-settings-calendars-activate-switch">
        <source>Show %1</source>
        <translation>Mostrar %1</translation>
    </message>
    <message id="user-settings-calendars-alarm-switch">
        <source>Alarms for %1</source>
        <translation>Alarmas de %1</translation>
    </message>
    <message id="user-settings-calendars-default-calendar-title">
        <source>Calendar for new events</source>
        <translation>Calendario para eventos nuevos</translation>
    </message>
    <message id="user-settings-calendars-default-calendar-none">
        <source>None chosen</source>
        <translation>Ninguno elegido</translation>
    </message>
</context>
</TS>
