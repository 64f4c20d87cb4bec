<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ScheduleProjects</name>
    <message id="schedule-projects-panel-title">
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message id="schedule-projects-no-default-list-text">
        <source>This project has no default list.</source>
        <translation>This project has no default list.</translation>
    </message>
    <message id="schedule-projects-list-name">
        <source>(%1)</source>
        <translation>(%1)</translation>
    </message>
    <message id="daily-task-title-singular">
        <source>Daily task</source>
        <translation>Daily task</translation>
    </message>
    <message id="daily-task-title-plural">
        <source>Daily tasks</source>
        <translation>Daily tasks</translation>
    </message>
    <message id="daily-task-empty-state">
        <source>No daily tasks for this day.</source>
        <translation>No daily tasks for this day.</translation>
    </message>
    <message id="daily-task-add-button">
        <source>Add daily task</source>
        <translation>Add daily task</translation>
    </message>
    <message id="daily-task-completed-group-label">
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message id="daily-task-mark-done-button">
        <source>Mark as done</source>
        <translation>Mark as done</translation>
    </message>
    <message id="daily-task-mark-open-button">
        <source>Mark as not done</source>
        <translation>Mark as not done</translation>
    </message>
    <message id="projects-empty-state">
        <source>No projects yet. Add one below.</source>
        <translation>No projects yet. Add one below.</translation>
    </message>
    <message id="tasks-delete-completed-confirmation-title" numerus="yes">
        <extracomment>%n: the number of completed tasks</extracomment>
        <source>Delete %n completed task(s)?</source>
        <translation>
            <numerusform>Delete %n completed task?</numerusform>
            <numerusform>Delete %n completed tasks?</numerusform>
        </translation>
    </message>
    <message id="tasks-delete-completed-confirm-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="tasks-delete-completed-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="tasks-delete-completed-error-title">
        <source>The completed tasks could not be deleted</source>
        <translation>The completed tasks could not be deleted</translation>
    </message>
    <message id="tasks-status-completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="projects-delete-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
</TS>
