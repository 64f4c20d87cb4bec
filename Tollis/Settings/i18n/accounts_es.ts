<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Settings</name>
    <message id="accounts-list-name">
        <source>Calendar accounts</source>
        <translation>Cuentas de calendario</translation>
    </message>
    <message id="accounts-empty-state-text">
        <source>No calendar accounts yet</source>
        <translation>Aún no hay cuentas de calendario</translation>
    </message>
    <message id="accounts-select-account-text">
        <source>Select an account to see its settings</source>
        <translation>Selecciona una cuenta para ver sus ajustes</translation>
    </message>
    <message id="accounts-add-button">
        <source>Add account</source>
        <translation>Añadir cuenta</translation>
    </message>
    <message id="accounts-remove-button">
        <source>Remove account</source>
        <translation>Eliminar cuenta</translation>
    </message>
    <message id="accounts-enable-toggle">
        <source>Use this account</source>
        <translation>Usar esta cuenta</translation>
    </message>
    <message id="accounts-description-field">
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message id="accounts-email-field">
        <source>E-mail</source>
        <translation>Correo</translation>
    </message>
    <message id="accounts-provider-picker-title">
        <source>Add a calendar account</source>
        <translation>Añadir una cuenta de calendario</translation>
    </message>
    <message id="accounts-provider-picker-continue-button">
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message id="accounts-provider-picker-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="accounts-delete-confirmation-title">
        <source>Remove the %1 account? Its meetings will no longer show in Tollis.</source>
        <translation>¿Eliminar la cuenta de %1? Sus reuniones dejarán de verse en Tollis.</translation>
    </message>
    <message id="accounts-delete-confirm-button">
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message id="accounts-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="accounts-permission-denied-title">
        <source>The account could not be added</source>
        <translation>No se pudo añadir la cuenta</translation>
    </message>
    <message id="accounts-permission-denied-message">
        <source>Tollis reads your calendars from this folder:
%1
It must be a folder you can read and write. Check it and try again.</source>
        <translation>Tollis lee tus calendarios de esta carpeta:
%1
Debe ser una carpeta que puedas leer y escribir. Revísala y vuelve a intentarlo.</translation>
    </message>
    <message id="accounts-kind-not-served-message">
        <source>This kind of calendar account cannot be used on this computer.</source>
        <translation>Este tipo de cuenta de calendario no se puede usar en este ordenador.</translation>
    </message>
    <message id="accounts-registry-unavailable-message">
        <source>Your calendar accounts could not be opened: the keyring that keeps their key is locked or not running. Unlock it and try again.</source>
        <translation>No se pudieron abrir tus cuentas de calendario: el llavero que guarda su clave está bloqueado o no está en marcha. Desbloquéalo y vuelve a intentarlo.</translation>
    </message>
    <message id="accounts-permission-denied-open-settings-button">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
