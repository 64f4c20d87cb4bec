#include "AppClock.h"

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using tollis::app::AppClock;

TEST(AppClockTest, anOverrideHoldsUntilItEndsAndIsSeenFromWorkerThreads)
{
    const QDateTime pinned(QDate(2026, 3, 14), QTime(23, 59, 30));
    {
        AppClock::Override clock(pinned);
        EXPECT_EQ(AppClock::now(), pinned);
        EXPECT_EQ(QtConcurrent::run([] { return AppClock::now(); }).result(), pinned);
        // 30 seconds to the next local midnight.
        EXPECT_EQ(AppClock::msecsUntilNextMidnight(), 30'000);
        clock.set(pinned.addSecs(60));
        EXPECT_EQ(AppClock::now(), pinned.addSecs(60));
    }
    EXPECT_LT(qAbs(AppClock::now().secsTo(QDateTime::currentDateTime())), 5);
}
