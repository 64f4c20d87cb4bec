<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Tollis</name>
    <message id="sidebar-menu-title">
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message id="sidebar-agenda-link">
        <source>Schedule</source>
        <translation>Agenda</translation>
    </message>
    <message id="sidebar-projects-link">
        <source>Projects</source>
        <translation>Proyectos</translation>
    </message>
    <message id="sidebar-bitacora-link">
        <source>Logbook</source>
        <translation>Bitácora</translation>
    </message>
    <message id="sidebar-toggle-hide">
        <source>Hide sidebar</source>
        <translation>Ocultar la barra lateral</translation>
    </message>
    <message id="sidebar-toggle-show">
        <source>Show sidebar</source>
        <translation>Mostrar la barra lateral</translation>
    </message>
    <message id="detail-select-option-text">
        <source>Choose an option in the sidebar</source>
        <translation>Elige una opción en la barra lateral</translation>
    </message>
    <message id="bitacora-screen-title">
        <source>Logbook</source>
        <translation>Bitácora</translation>
    </message>
    <message id="screen-placeholder-text">
        <source>This screen arrives in a coming version.</source>
        <translation>Esta pantalla llega en una próxima versión.</translation>
    </message>
    <message id="common-close-button">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="meet-alarm-notification-body">
        <source>It's time for your meeting.</source>
        <translation>Es la hora de tu reunión.</translation>
    </message>
</context>
</TS>
