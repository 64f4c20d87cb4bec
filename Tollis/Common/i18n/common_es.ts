<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Common</name>
    <message id="daily-events-today-button">
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
    <message id="store-repair-store-tasks">
        <source>tasks</source>
        <translation>tareas</translation>
    </message>
    <message id="store-repair-store-projects">
        <source>projects</source>
        <translation>proyectos</translation>
    </message>
    <message id="store-repair-store-task-lists">
        <source>task lists</source>
        <translation>listas de tareas</translation>
    </message>
    <message id="store-repair-store-daily-tasks">
        <source>daily tasks</source>
        <translation>tareas del día</translation>
    </message>
    <message id="store-repair-store-logbook">
        <source>logbook entries</source>
        <translation>entradas de la bitácora</translation>
    </message>
    <message id="store-repair-store-calendar-accounts">
        <source>calendar accounts</source>
        <translation>cuentas de calendario</translation>
    </message>
    <message id="store-repair-notice-repaired-title">
        <source>Damaged data repaired</source>
        <translation>Datos dañados reparados</translation>
    </message>
    <message id="store-repair-notice-refused-title">
        <source>Damaged data not repaired</source>
        <translation>Datos dañados sin reparar</translation>
    </message>
    <message id="store-repair-notice-repaired-text">
        <source>The file that holds your %1 was damaged and has been repaired.</source>
        <translation>El archivo que guarda tus %1 estaba dañado y se ha reparado.</translation>
    </message>
    <message id="store-repair-notice-refused-text">
        <source>The file that holds your %1 is damaged. A repair would lose records, so the file was left as it is and nothing was removed.</source>
        <translation>El archivo que guarda tus %1 está dañado. Una reparación perdería registros, así que el archivo se ha dejado como estaba y no se ha borrado nada.</translation>
    </message>
    <message id="store-repair-notice-unconfirmed-text">
        <source>The file that holds your %1 is damaged. It could not be confirmed that a repair would keep every record, so the file was left as it is and nothing was removed.</source>
        <translation>El archivo que guarda tus %1 está dañado. No se pudo confirmar que una reparación conservaría todos los registros, así que el archivo se ha dejado como estaba y no se ha borrado nada.</translation>
    </message>
    <message id="store-repair-notice-kept">
        <source>Records kept: %1</source>
        <translation>Registros conservados: %1</translation>
    </message>
    <message id="store-repair-notice-readable">
        <source>Records that can be read: %1</source>
        <translation>Registros que se pueden leer: %1</translation>
    </message>
    <message id="store-repair-notice-lost">
        <source>Records that could not be read: %1</source>
        <translation>Registros que no se pudieron leer: %1</translation>
    </message>
    <message id="store-repair-notice-count-unknown">
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message id="store-repair-notice-damaged-file">
        <source>The damaged file is kept as %1</source>
        <translation>El archivo dañado se guarda como %1</translation>
    </message>
    <message id="store-repair-notice-copy">
        <source>A copy of the damaged file is kept as %1</source>
        <translation>Una copia del archivo dañado se guarda como %1</translation>
    </message>
    <message id="store-repair-notice-no-copy">
        <source>A copy of the damaged file could not be made.</source>
        <translation>No se pudo hacer una copia del archivo dañado.</translation>
    </message>
    <message id="store-repair-notice-dismiss">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
