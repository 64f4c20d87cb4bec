<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TaskViews</name>
    <message id="eisenhower-matrix-quadrant-empty">
        <source>No tasks</source>
        <translation>Sin tareas</translation>
    </message>
    <message id="eisenhower-tag-do">
        <source>Do</source>
        <translation>Hacer</translation>
    </message>
    <message id="eisenhower-tag-planning">
        <source>Plan</source>
        <translation>Planificar</translation>
    </message>
    <message id="eisenhower-tag-delegate">
        <source>Delegate</source>
        <translation>Delegar</translation>
    </message>
    <message id="eisenhower-tag-delete">
        <source>Drop</source>
        <translation>Descartar</translation>
    </message>
    <message id="eisenhower-tag-none">
        <source>No priority</source>
        <translation>Sin prioridad</translation>
    </message>
    <message id="eisenhower-tag-menu-title">
        <source>Priority</source>
        <translation>Prioridad</translation>
    </message>
    <message id="project-overview-empty-state">
        <source>This project has no task lists yet.</source>
        <translation>Este proyecto aún no tiene listas de tareas.</translation>
    </message>
    <message id="project-overview-pending-count">
        <extracomment>%1: the number of open tasks of the list</extracomment>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message id="projects-delete-button">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="projects-edit-button">
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message id="projects-save-button">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="task-list-view-mode-tasks">
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message id="task-list-view-mode-detail">
        <source>Matrix</source>
        <translation>Matriz</translation>
    </message>
    <message id="task-lists-default-badge">
        <source>Default list</source>
        <translation>Lista predeterminada</translation>
    </message>
    <message id="task-views-disclosure-button">
        <source>Show or hide</source>
        <translation>Mostrar u ocultar</translation>
    </message>
    <message id="tasks-add-button">
        <source>Add task</source>
        <translation>Añadir tarea</translation>
    </message>
    <message id="tasks-completed-group-label">
        <extracomment>%1: the text of tasks-status-completed; %2: the number of done tasks</extracomment>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="tasks-delete-completed-button">
        <source>Delete completed tasks</source>
        <translation>Eliminar tareas completadas</translation>
    </message>
    <message id="tasks-empty-state">
        <source>No tasks in this list yet.</source>
        <translation>Todavía no hay tareas en esta lista.</translation>
    </message>
    <message id="tasks-mark-done-button">
        <source>Mark as done</source>
        <translation>Marcar como hecha</translation>
    </message>
    <message id="tasks-mark-open-button">
        <source>Mark as not done</source>
        <translation>Marcar como pendiente</translation>
    </message>
    <message id="tasks-select-list-placeholder">
        <source>Select a project or a task list</source>
        <translation>Selecciona un proyecto o una lista de tareas</translation>
    </message>
    <message id="tasks-status-completed">
        <source>Completed</source>
        <translation>Completadas</translation>
    </message>
    <message id="tasks-add-refused-no-profile">
        <source>Not added: set up your profile first, in Settings.</source>
        <translation>No se añadió: primero configura tu perfil en Ajustes.</translation>
    </message>
    <message id="tasks-add-refused-stores">
        <source>Not added: your tasks could not be opened. Try again later.</source>
        <translation>No se añadió: no se pudieron abrir tus tareas. Inténtalo más tarde.</translation>
    </message>
    <message id="tasks-add-refused-loading">
        <source>Not added yet: your tasks are still loading. Press Return again in a moment.</source>
        <translation>Aún no se añadió: tus tareas se están cargando. Pulsa Intro de nuevo en un momento.</translation>
    </message>
    <message id="inline-label-field-name">
        <extracomment>%1 is the name being changed</extracomment>
        <source>New name for “%1”</source>
        <translation>Nuevo nombre de «%1»</translation>
    </message>
    <message id="tasks-loading">
        <source>Loading tasks</source>
        <translation>Cargando tareas</translation>
    </message>
</context>
</TS>
