/*
 * Checks AppClock's Override and the DayChangeWatcher built on it. The first test pins the time,
 * reads it from the main thread and from a pool thread, moves it, and sees the real clock return
 * once the override's scope ends. The second test moves the pinned time past midnight and across a
 * skipped day, and waits for dayChanged each time.
 */
#include "AppClock.h"

#include <TestEnvironment.h>

#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using tollis::app::AppClock;

TEST(AppClockTest, anOverrideHoldsUntilItEndsAndIsSeenFromWorkerThreads)
{
    const QDateTime pinned(QDate(2026, 3, 14), QTime(23, 59, 30));
    {
        AppClock::Override clock(pinned);
        EXPECT_EQ(AppClock::now(), pinned);
        // Runs on a QtConcurrent pool thread, so it shows the override is seen off the main
        // thread.
        EXPECT_EQ(QtConcurrent::run([] { return AppClock::now(); }).result(), pinned);
        // 30 seconds to the next local midnight.
        EXPECT_EQ(AppClock::msecsUntilNextMidnight(), 30'000);
        clock.set(pinned.addSecs(60));
        EXPECT_EQ(AppClock::now(), pinned.addSecs(60));
    }
    // Back on the real clock; the 5-second slack allows for the time the test takes.
    EXPECT_LT(qAbs(AppClock::now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(AppClockTest, theDayWatcherTellsOfMidnightAndOfADayLostInSleep)
{
    using tollis::app::DayChangeWatcher;
    const QDate day(2026, 3, 14);
    // 200 ms before midnight, so the watcher's midnight timer is due almost at once.
    AppClock::Override clock(QDateTime(day, QTime(23, 59, 59, 800)));
    DayChangeWatcher watcher;
    QSignalSpy changed(&watcher, &DayChangeWatcher::dayChanged);
    EXPECT_EQ(watcher.today(), day);
    clock.set(QDateTime(day.addDays(1), QTime(0, 0, 0, 100)));
    ASSERT_TRUE(changed.wait(tollis::test::waitLimitMs)) << "the midnight timer";
    EXPECT_EQ(watcher.today(), day.addDays(1));

    // Asleep from the evening to the next morning: the midnight timer, which
    // does not count the time asleep, is hours away; the check is not.
    clock.set(QDateTime(day.addDays(1), QTime(20, 0)));
    DayChangeWatcher afterSleep(nullptr, 50);
    QSignalSpy woke(&afterSleep, &DayChangeWatcher::dayChanged);
    clock.set(QDateTime(day.addDays(2), QTime(7, 30)));
    ASSERT_TRUE(woke.wait(tollis::test::waitLimitMs));
    EXPECT_EQ(afterSleep.today(), day.addDays(2));
    // Jumping one calendar day gives exactly one signal.
    EXPECT_EQ(woke.count(), 1);
}
