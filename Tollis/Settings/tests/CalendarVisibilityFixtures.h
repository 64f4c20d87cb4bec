#pragma once

// The calendars of the calendars-tab tests, a stored user, and meeting
// alarms armed as the alarm engine leaves them.
#include "CalendarFixtures.h"
#include "MeetAlarmUtil.h"

#include <AlarmPreferenceStores.h>
#include <EventKitMeetRepositoryImpl.h>
#include <UserDatabase.h>
#include <UserNotifications/UserNotificationCenter.h>

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace tollis::test {

// Three sources in the calendar folder: "Home" with Family and Personal,
// "Subscriptions" without calendars, and "Work" with Main.
inline void makeStandardCalendars()
{
    makeCalendar(QStringLiteral("Home/family"), QStringLiteral("Family"), QStringLiteral("#FF9500"));
    makeCalendar(QStringLiteral("Home/personal"), QStringLiteral("Personal"), QStringLiteral("#34C759"));
    QDir().mkpath(calendarHome() + QStringLiteral("/Subscriptions"));
    makeCalendar(QStringLiteral("Work/main"), QStringLiteral("Main"), QStringLiteral("#0A84FF"));
}

inline void storeUser(bool isGoogleAccount)
{
    login::UserEntity user;
    user.usrFirstName = QStringLiteral("Ana");
    user.usrIsGoogleAccount = isGoogleAccount;
    ASSERT_TRUE(login::UserDatabase().save(user).result);
}

// A one-hour event starting at `start`, in the calendar "<source>/<name>".
inline void writeTimedEvent(const QString &calendar, const QString &stem, const QString &title, const QDateTime &start)
{
    const auto ics = [](const QDateTime &moment) {
        return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8();
    };
    writeEvent(calendarHome() + QLatin1Char('/') + calendar, stem,
               "UID:" + stem.toUtf8() + "\nSUMMARY:" + title.toUtf8() + "\nDTSTART:" + ics(start)
                   + "\nDTEND:" + ics(start.addSecs(3600)));
}

// Every meeting of the calendar folder up to `daysAhead` days from now.
inline QList<meetings::MeetEntity> calendarMeets(qint64 daysAhead)
{
    meetings::EventKitMeetRepositoryOptions options;
    options.daysAhead = daysAhead;
    auto fetched = meetings::EventKitMeetRepositoryImpl(options).fetchAllMeets();
    EXPECT_TRUE(fetched.ok());
    return fetched.ok() ? fetched.value() : QList<meetings::MeetEntity>{};
}

inline meetings::MeetEntity meetNamed(const QList<meetings::MeetEntity> &meets, const QString &name)
{
    for (const meetings::MeetEntity &meet : meets) {
        if (meet.metName == name)
            return meet;
    }
    ADD_FAILURE() << "no meeting " << qPrintable(name);
    return {};
}

inline QString spokenSoundPath(const meetings::MeetEntity &meet)
{
    return platform::UserNotificationCenter::soundsDirectory() + QLatin1Char('/')
        + app::MeetAlarmUtil::spokenSoundFileName(app::MeetAlarmUtil::alarmIdentifier(meet));
}

// What arming leaves: the pending request at the meeting's start, the
// identifier in the armed set and the spoken sound. The keyring's bus has
// no notification service to grant the permission arming asks for, so the
// tests lay these down themselves.
inline void armAsTheEngineDoes(const meetings::MeetEntity &meet)
{
    const QString identifier = app::MeetAlarmUtil::alarmIdentifier(meet);
    platform::NotificationContent content;
    content.title = meet.metName;
    ASSERT_FALSE(platform::UserNotificationCenter::current()
                     ->add({identifier, content, platform::CalendarNotificationTrigger::matching(meet.metDate)})
                     .has_value());
    meetings::ArmedAlarmsStore::insert(identifier);
    ASSERT_TRUE(writeFile(spokenSoundPath(meet), "RIFF"));
}

// Armed in all three ways, or in none; a mixture fails the test.
inline bool isArmed(const meetings::MeetEntity &meet)
{
    const QString identifier = app::MeetAlarmUtil::alarmIdentifier(meet);
    bool pending = false;
    for (const auto &request : platform::UserNotificationCenter::current()->pendingNotificationRequests())
        pending = pending || request.request.identifier == identifier;
    const bool armed = meetings::ArmedAlarmsStore::contains(identifier);
    const bool sound = QFile::exists(spokenSoundPath(meet));
    EXPECT_TRUE(pending == armed && armed == sound) << qPrintable(meet.metName) << pending << armed << sound;
    return pending && armed && sound;
}

} // namespace tollis::test
