<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ScheduleProjects</name>
    <message id="schedule-projects-panel-title">
        <source>Projects</source>
        <translation>Proyectos</translation>
    </message>
    <message id="schedule-projects-no-default-list-text">
        <source>This project has no default list.</source>
        <translation>Este proyecto no tiene una lista predeterminada.</translation>
    </message>
    <message id="schedule-projects-list-name">
        <source>(%1)</source>
        <translation>(%1)</translation>
    </message>
    <message id="daily-task-title-singular">
        <source>Daily task</source>
        <translation>Tarea diaria</translation>
    </message>
    <message id="daily-task-title-plural">
        <source>Daily tasks</source>
        <translation>Tareas diarias</translation>
    </message>
    <message id="daily-task-empty-state">
        <source>No daily tasks for this day.</source>
        <translation>No hay tareas diarias para este día.</translation>
    </message>
    <message id="daily-task-add-button">
        <source>Add daily task</source>
        <translation>Añadir tarea diaria</translation>
    </message>
    <message id="daily-task-completed-group-label">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="daily-task-mark-done-button">
        <source>Mark as done</source>
        <translation>Marcar como hecha</translation>
    </message>
    <message id="daily-task-mark-open-button">
        <source>Mark as not done</source>
        <translation>Marcar como pendiente</translation>
    </message>
</context>
</TS>
