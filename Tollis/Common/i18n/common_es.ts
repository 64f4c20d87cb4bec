<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Common</name>
    <message id="daily-events-today-button">
        <source>Today</source>
        <translation>Hoy</translation>
    </message>
</context>
</TS>
