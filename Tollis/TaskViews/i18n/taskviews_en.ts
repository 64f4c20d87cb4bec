<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TaskViews</name>
    <message id="eisenhower-matrix-quadrant-empty">
        <source>No tasks</source>
        <translation>No tasks</translation>
    </message>
    <message id="eisenhower-tag-do">
        <source>Do</source>
        <translation>Do</translation>
    </message>
    <message id="eisenhower-tag-planning">
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message id="eisenhower-tag-delegate">
        <source>Delegate</source>
        <translation>Delegate</translation>
    </message>
    <message id="eisenhower-tag-delete">
        <source>Drop</source>
        <translation>Drop</translation>
    </message>
    <message id="eisenhower-tag-none">
        <source>No priority</source>
        <translation>No priority</translation>
    </message>
    <message id="eisenhower-tag-menu-title">
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message id="project-overview-empty-state">
        <source>This project has no task lists yet.</source>
        <translation>This project has no task lists yet.</translation>
    </message>
    <message id="project-overview-pending-count">
        <extracomment>%1: the number of open tasks of the list</extracomment>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message id="projects-delete-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="projects-edit-button">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="projects-save-button">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="task-list-view-mode-tasks">
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message id="task-list-view-mode-detail">
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message id="task-lists-default-badge">
        <source>Default list</source>
        <translation>Default list</translation>
    </message>
    <message id="task-views-disclosure-button">
        <source>Show or hide</source>
        <translation>Show or hide</translation>
    </message>
    <message id="tasks-add-button">
        <source>Add task</source>
        <translation>Add task</translation>
    </message>
    <message id="tasks-completed-group-label">
        <extracomment>%1: the text of tasks-status-completed; %2: the number of done tasks</extracomment>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="tasks-delete-completed-button">
        <source>Delete completed tasks</source>
        <translation>Delete completed tasks</translation>
    </message>
    <message id="tasks-empty-state">
        <source>No tasks in this list yet.</source>
        <translation>No tasks in this list yet.</translation>
    </message>
    <message id="tasks-mark-done-button">
        <source>Mark as done</source>
        <translation>Mark as done</translation>
    </message>
    <message id="tasks-mark-open-button">
        <source>Mark as not done</source>
        <translation>Mark as not done</translation>
    </message>
    <message id="tasks-select-list-placeholder">
        <source>Select a project or a task list</source>
        <translation>Select a project or a task list</translation>
    </message>
    <message id="tasks-status-completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="tasks-add-refused-no-profile">
        <source>Not added: set up your profile first, in Settings.</source>
        <translation>Not added: set up your profile first, in Settings.</translation>
    </message>
    <message id="tasks-add-refused-stores">
        <source>Not added: your tasks could not be opened. Try again later.</source>
        <translation>Not added: your tasks could not be opened. Try again later.</translation>
    </message>
    <message id="tasks-add-refused-loading">
        <source>Not added yet: your tasks are still loading. Press Return again in a moment.</source>
        <translation>Not added yet: your tasks are still loading. Press Return again in a moment.</translation>
    </message>
    <message id="inline-label-field-name">
        <extracomment>%1 is the name being changed</extracomment>
        <source>New name for “%1”</source>
        <translation>New name for “%1”</translation>
    </message>
    <message id="tasks-loading">
        <source>Loading tasks</source>
        <translation>Loading tasks</translation>
    </message>
</context>
</TS>
