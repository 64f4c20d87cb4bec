#pragma once

// Calendar data as a user's machine holds it, for tests of screens that read
// meetings or holidays: calendar folders in the vdir layout below the test's
// calendar root (CalendarFolders.h), and calendar accounts in the real
// encrypted registry.
#include <AccountProviderEnum.h>
#include <CalendarFolders.h>
#include <CalendarProviderDatabase.h>
#include <CalendarProviderEntity.h>
#include <CalendarProviderRegistryApplication.h>
#include <LocalRegistryRepositoryImpl.h>
#include <TestEnvironment.h>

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

} // namespace tollis::test
