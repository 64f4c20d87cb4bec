<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Projects</name>
    <message id="projects-screen-title">
        <source>Projects</source>
        <translation>Proyectos</translation>
    </message>
    <message id="projects-empty-state">
        <source>No projects yet. Add one below.</source>
        <translation>Aún no hay proyectos. Añade uno abajo.</translation>
    </message>
    <message id="projects-add-button">
        <source>Add project</source>
        <translation>Añadir proyecto</translation>
    </message>
    <message id="task-lists-add-button">
        <source>Add list</source>
        <translation>Añadir lista</translation>
    </message>
    <message id="projects-show-every-day-button">
        <source>Show every day</source>
        <translation>Mostrar todos los días</translation>
    </message>
    <message id="task-lists-set-default-button">
        <source>Make default list</source>
        <translation>Hacer lista predeterminada</translation>
    </message>
    <message id="task-lists-delete-confirmation-title">
        <extracomment>%1: the list's name</extracomment>
        <source>Delete the list “%1” and all its tasks?</source>
        <translation>¿Eliminar la lista «%1» y todas sus tareas?</translation>
    </message>
    <message id="task-lists-delete-confirm-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="task-lists-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="tasks-delete-completed-confirm-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="tasks-delete-completed-cancel-button">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="tasks-delete-completed-error-title">
        <source>The completed tasks could not be deleted</source>
        <translation>No se pudieron eliminar las tareas completadas</translation>
    </message>
    <message id="tasks-delete-completed-confirmation-title" numerus="yes">
        <extracomment>%n: the number of completed tasks</extracomment>
        <source>Delete %n completed task(s)?</source>
        <translation>
            <numerusform>¿Eliminar %n tarea completada?</numerusform>
            <numerusform>¿Eliminar %n tareas completadas?</numerusform>
        </translation>
    </message>
</context>
</TS>
