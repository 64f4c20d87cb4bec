<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Settings</name>
    <message id="user-settings-screen-title">
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message id="user-settings-placeholder-text">
        <source>Set up your profile</source>
        <translation>Configura tu perfil</translation>
    </message>
    <message id="user-profile-chip-accessibility-hint">
        <source>Opens the settings</source>
        <translation>Abre los ajustes</translation>
    </message>
    <message id="user-settings-close-button">
        <source>Close settings</source>
        <translation>Cerrar ajustes</translation>
    </message>
    <message id="user-settings-my-account-section-title">
        <source>My account</source>
        <translation>Mi cuenta</translation>
    </message>
    <message id="user-settings-schedule-section-title">
        <source>Schedule</source>
        <translation>Agenda</translation>
    </message>
    <message id="accounts-screen-title">
        <source>Accounts</source>
        <translation>Cuentas</translation>
    </message>
    <message id="user-settings-calendars-section-title">
        <source>Calendars</source>
        <translation>Calendarios</translation>
    </message>
    <message id="user-settings-alarm-section-title">
        <source>Alarm</source>
        <translation>Alarma</translation>
    </message>
    <message id="user-settings-help-section-title">
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message id="user-settings-setup-chooser-title">
        <source>How would you like to use Tollis?</source>
        <translation>¿Cómo quieres usar Tollis?</translation>
    </message>
    <message id="user-settings-google-sign-in-button">
        <source>Sign in with Google</source>
        <translation>Iniciar sesión con Google</translation>
    </message>
    <message id="user-settings-google-sign-in-error-text">
        <source>Signing in with Google did not work. Please try again.</source>
        <translation>No se pudo iniciar sesión con Google. Inténtalo de nuevo.</translation>
    </message>
    <message id="user-settings-setup-local-button">
        <source>Use a local profile</source>
        <translation>Usar un perfil local</translation>
    </message>
    <message id="user-settings-back-to-chooser-button">
        <source>Back</source>
        <translation>Volver</translation>
    </message>
    <message id="user-settings-first-name-field">
        <source>First name</source>
        <translation>Nombre</translation>
    </message>
    <message id="user-settings-last-name-field">
        <source>Last name</source>
        <translation>Apellido</translation>
    </message>
    <message id="user-settings-email-field">
        <source>E-mail</source>
        <translation>Correo electrónico</translation>
    </message>
    <message id="user-settings-save-button">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="user-settings-save-error-text">
        <source>Your profile could not be saved. Please try again.</source>
        <translation>No se pudo guardar tu perfil. Inténtalo de nuevo.</translation>
    </message>
    <message id="user-settings-logout-button">
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="user-settings-delete-local-account-button">
        <source>Delete local account</source>
        <translation>Eliminar cuenta local</translation>
    </message>
    <message id="user-settings-logout-confirm-button">
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="user-settings-delete-local-account-confirm-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="user-settings-logout-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="user-settings-logout-confirmation-title">
        <source>Log out of your Google account?</source>
        <translation>¿Cerrar la sesión de tu cuenta de Google?</translation>
    </message>
    <message id="user-settings-delete-local-account-confirmation-title">
        <source>Delete your local account?</source>
        <translation>¿Eliminar tu cuenta local?</translation>
    </message>
    <message id="user-settings-delete-local-account-with-data-confirmation-title">
        <source>Delete your local account? Its projects and daily tasks stay on this computer, but Tollis will no longer show them.</source>
        <translation>¿Eliminar tu cuenta local? Sus proyectos y tareas diarias se quedan en este equipo, pero Tollis ya no los mostrará.</translation>
    </message>
    <message id="user-settings-logout-failed-text" numerus="yes">
        <extracomment>%1: what stayed, as a list; %n: 1 for one thing named in the singular, else more</extracomment>
        <source>Logging out did not remove everything: %1 could not be removed. Please try again.</source>
        <translation>
            <numerusform>No se pudo quitar todo al cerrar la sesión: no se pudo quitar %1. Inténtalo de nuevo.</numerusform>
            <numerusform>No se pudo quitar todo al cerrar la sesión: no se pudieron quitar %1. Inténtalo de nuevo.</numerusform>
        </translation>
    </message>
    <message id="user-settings-logout-kept-profile">
        <source>your profile</source>
        <translation>tu perfil</translation>
    </message>
    <message id="user-settings-logout-kept-google-sign-in">
        <source>the Google sign-in</source>
        <translation>el inicio de sesión de Google</translation>
    </message>
    <message id="user-settings-logout-kept-calendar-accounts">
        <source>the calendar accounts</source>
        <translation>las cuentas de calendario</translation>
    </message>
    <message id="user-settings-logout-kept-hidden-calendars">
        <source>the list of hidden calendars</source>
        <translation>la lista de calendarios ocultos</translation>
    </message>
    <message id="user-settings-logout-kept-alarm-calendars">
        <source>the calendars chosen for alarms</source>
        <translation>los calendarios elegidos para las alarmas</translation>
    </message>
    <message id="user-settings-hours-section-title">
        <source>Visible hours of the schedule</source>
        <translation>Horas visibles de la agenda</translation>
    </message>
    <message id="user-settings-help-message-field">
        <source>How can we help you?</source>
        <translation>¿En qué podemos ayudarte?</translation>
    </message>
    <message id="user-settings-help-send-button">
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message id="user-settings-help-sent-title">
        <source>Message sent</source>
        <translation>Mensaje enviado</translation>
    </message>
    <message id="user-settings-help-sent-message">
        <source>Thank you for writing. We will answer you soon.</source>
        <translation>Gracias por escribirnos. Te responderemos pronto.</translation>
    </message>
    <message id="user-settings-help-sent-button">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
