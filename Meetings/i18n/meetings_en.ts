<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Meetings</name>
    <message id="eventkit-meet-untitled">
        <source>Untitled event</source>
        <translation>Untitled event</translation>
    </message>
    <message id="eventkit-meet-no-default-calendar">
        <source>There is no calendar to save the event in</source>
        <translation>There is no calendar to save the event in</translation>
    </message>
</context>
</TS>
