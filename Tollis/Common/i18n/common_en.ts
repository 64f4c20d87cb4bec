<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Common</name>
    <message id="daily-events-today-button">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="store-repair-store-tasks">
        <source>tasks</source>
        <translation>tasks</translation>
    </message>
    <message id="store-repair-store-projects">
        <source>projects</source>
        <translation>projects</translation>
    </message>
    <message id="store-repair-store-task-lists">
        <source>task lists</source>
        <translation>task lists</translation>
    </message>
    <message id="store-repair-store-daily-tasks">
        <source>daily tasks</source>
        <translation>daily tasks</translation>
    </message>
    <message id="store-repair-store-logbook">
        <source>logbook entries</source>
        <translation>logbook entries</translation>
    </message>
    <message id="store-repair-store-calendar-accounts">
        <source>calendar accounts</source>
        <translation>calendar accounts</translation>
    </message>
    <message id="store-repair-notice-repaired-title">
        <source>Damaged data repaired</source>
        <translation>Damaged data repaired</translation>
    </message>
    <message id="store-repair-notice-refused-title">
        <source>Damaged data not repaired</source>
        <translation>Damaged data not repaired</translation>
    </message>
    <message id="store-repair-notice-repaired-text">
        <source>The file that holds your %1 was damaged and has been repaired.</source>
        <translation>The file that holds your %1 was damaged and has been repaired.</translation>
    </message>
    <message id="store-repair-notice-refused-text">
        <source>The file that holds your %1 is damaged. A repair would lose records, so the file was left as it is and nothing was removed.</source>
        <translation>The file that holds your %1 is damaged. A repair would lose records, so the file was left as it is and nothing was removed.</translation>
    </message>
    <message id="store-repair-notice-unconfirmed-text">
        <source>The file that holds your %1 is damaged. It could not be confirmed that a repair would keep every record, so the file was left as it is and nothing was removed.</source>
        <translation>The file that holds your %1 is damaged. It could not be confirmed that a repair would keep every record, so the file was left as it is and nothing was removed.</translation>
    </message>
    <message id="store-repair-notice-kept">
        <source>Records kept: %1</source>
        <translation>Records kept: %1</translation>
    </message>
    <message id="store-repair-notice-readable">
        <source>Records that can be read: %1</source>
        <translation>Records that can be read: %1</translation>
    </message>
    <message id="store-repair-notice-lost">
        <source>Records that could not be read: %1</source>
        <translation>Records that could not be read: %1</translation>
    </message>
    <message id="store-repair-notice-count-unknown">
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message id="store-repair-notice-damaged-file">
        <source>The damaged file is kept as %1</source>
        <translation>The damaged file is kept as %1</translation>
    </message>
    <message id="store-repair-notice-copy">
        <source>A copy of the damaged file is kept as %1</source>
        <translation>A copy of the damaged file is kept as %1</translation>
    </message>
    <message id="store-repair-notice-no-copy">
        <source>A copy of the damaged file could not be made.</source>
        <translation>A copy of the damaged file could not be made.</translation>
    </message>
    <message id="store-repair-notice-dismiss">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
