#pragma once

// Calendar folders as a user's machine holds them (the vdir layout), below
// the test's calendar root: for tests of anything that reads meetings.
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace tollis::test {

// Makes the calendar "<source>/<calendar>" below the calendar root, with
// its display name and colour ("#RRGGBB") when given; returns its folder.
inline QString makeCalendar(const QString &identifier, const QString &displayName = {}, const QString &color = {})
{
    const QString folder = calendarHome() + QLatin1Char('/') + identifier;
    if (!displayName.isNull()) {
        EXPECT_TRUE(writeFile(folder + QStringLiteral("/displayname"), displayName.toUtf8() + '\n'));
    }
    if (!color.isNull()) {
        EXPECT_TRUE(writeFile(folder + QStringLiteral("/color"), color.toUtf8() + '\n'));
    }
    QDir().mkpath(folder);
    return folder;
}

// Writes one event file into a calendar: `lines` are the VEVENT's own
// lines (UID, DTSTART, …) without BEGIN/END.
inline void writeEvent(const QString &calendarFolder, const QString &fileStem, const QByteArray &lines)
{
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tollis//Tests//EN\r\nBEGIN:VEVENT\r\n"
        + QByteArray(lines).replace("\n", "\r\n").trimmed() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_TRUE(writeFile(calendarFolder + QLatin1Char('/') + fileStem + QStringLiteral(".ics"), ics));
}

} // namespace tollis::test
