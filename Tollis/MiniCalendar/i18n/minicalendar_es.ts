<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>MiniCalendar</name>
    <message id="mini-calendar-accessible-name">
        <source>Month calendar</source>
        <translation>Calendario del mes</translation>
    </message>
    <message id="mini-calendar-previous-month">
        <source>Previous month</source>
        <translation>Mes anterior</translation>
    </message>
    <message id="mini-calendar-next-month">
        <source>Next month</source>
        <translation>Mes siguiente</translation>
    </message>
</context>
</TS>
