<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MiniCalendar</name>
    <message id="mini-calendar-accessible-name">
        <source>Month calendar</source>
        <translation>Month calendar</translation>
    </message>
    <message id="mini-calendar-previous-month">
        <source>Previous month</source>
        <translation>Previous month</translation>
    </message>
    <message id="mini-calendar-next-month">
        <source>Next month</source>
        <translation>Next month</translation>
    </message>
</context>
</TS>
