<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Projects</name>
    <message id="projects-screen-title">
        <source>Projects</source>
        <translation>Projects</translation>
    </message>
    <message id="projects-empty-state">
        <source>No projects yet. Add one below.</source>
        <translation>No projects yet. Add one below.</translation>
    </message>
    <message id="projects-add-button">
        <source>Add project</source>
        <translation>Add project</translation>
    </message>
    <message id="task-lists-add-button">
        <source>Add list</source>
        <translation>Add list</translation>
    </message>
    <message id="projects-show-every-day-button">
        <source>Show every day</source>
        <translation>Show every day</translation>
    </message>
    <message id="task-lists-set-default-button">
        <source>Make default list</source>
        <translation>Make default list</translation>
    </message>
    <message id="task-lists-delete-confirmation-title">
        <extracomment>%1: the list's name</extracomment>
        <source>Delete the list “%1” and all its tasks?</source>
        <translation>Delete the list “%1” and all its tasks?</translation>
    </message>
    <message id="task-lists-delete-confirm-button">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="task-lists-delete-cancel-button">
        <source>Cancel</source>
        <translation>Cancel</translation>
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
    <message id="tasks-delete-completed-confirmation-title" numerus="yes">
        <extracomment>%n: the number of completed tasks</extracomment>
        <source>Delete %n completed task(s)?</source>
        <translation>
            <numerusform>Delete %n completed task?</numerusform>
            <numerusform>Delete %n completed tasks?</numerusform>
        </translation>
    </message>
</context>
</TS>
