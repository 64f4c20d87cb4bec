#pragma once

// Calendar data as a user's machine holds it, for tests of screens that read
// meetings or holidays: calendar folders in the vdir layout below the test's
// calendar root, and calendar accounts in the real encrypted registry.
#include <AccountProviderEnum.h>
#include <CalendarProviderDatabase.h>
#include <CalendarProviderEntity.h>
#include <CalendarProviderRegistryApplication.h>
#include <LocalRegistryRepositoryImpl.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace tollis::test {

// The registry as the application builds it: the real store in this test's
// folders, keyed through the test's Secret Service.
inline calendarproviders::CalendarProviderRegistryApplication calendarRegistry()
{
    using namespace calendarproviders;
    const ResultEntity made = CalendarProviderDatabase::make();
    const std::optional<CalendarProviderDatabase> database = made.dataAs<CalendarProviderDatabase>();
    if (!database)
        ADD_FAILURE() << "registry store: " << qPrintable(made.failureText());
    return CalendarProviderRegistryApplication(
        std::make_shared<LocalRegistryRepositoryImpl>(database.value_or(CalendarProviderDatabase(StrovaConfiguration{}))));
}

// Registers the calendar-folder account; returns its id.
inline QString registerCalendarAccount(bool enabled = true)
{
    calendarproviders::CalendarProviderEntity account;
    account.capId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    account.capProvider = calendarproviders::AccountProviderEnum::eventKit;
    account.capDisplayName = QStringLiteral("iOS calendar");
    account.capDescription = QStringLiteral("Cuenta iOS calendar");
    account.capEmail = QStringLiteral("eventKit@calendar.invalid");
    account.capIsEnabled = enabled;
    const calendarproviders::ResultEntity created = calendarRegistry().create(account);
    EXPECT_TRUE(created.result) << qPrintable(created.failureText());
    return account.capId;
}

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
