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
</context>
</TS>
