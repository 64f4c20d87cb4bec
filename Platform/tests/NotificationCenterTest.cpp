/*
 * Checks the process-wide notification center's delivery rules. A post made on the main thread
 * reaches only observers of that same name, before post returns. Posts from another thread arrive
 * later, on the observer's context thread and in the order they were sent. An observer is no
 * longer called once its context object has been destroyed.
 */
#include "Notifications/NotificationCenter.h"

#include "TestEnvironment.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using tollis::platform::NotificationCenter;

TEST(NotificationCenter, DeliversPostsOfTheMainThreadAtOnce)
{
    QObject context;
    QVariantList received;
    NotificationCenter::instance()->observe(NotificationCenter::hiddenCalendarsDidChange, &context,
                                            [&](const QVariant &payload) { received.append(payload); });
    NotificationCenter::instance()->post(NotificationCenter::hiddenCalendarsDidChange, 1);
    // A post under a different name must not reach this observer, so the list holds only the 1
    // posted above.
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange, 2);
    EXPECT_EQ(received, QVariantList{1});
}

TEST(NotificationCenter, DeliversWorkerPostsOnTheMainThreadInOrder)
{
    QObject context;
    QVariantList received;
    bool onMainThread = true;
    NotificationCenter::instance()->observe(NotificationCenter::alarmScheduleDidChange, &context,
                                            [&](const QVariant &payload) {
                                                // Accumulated with && so that one delivery on a
                                                // foreign thread leaves the flag false for good;
                                                // context was made on the test's thread, so this
                                                // compares against that thread.
                                                onMainThread = onMainThread
                                                    && QThread::currentThread() == context.thread();
                                                received.append(payload);
                                            });
    std::thread worker([] {
        for (int i = 0; i < 50; ++i)
            NotificationCenter::instance()->post(NotificationCenter::alarmScheduleDidChange, i);
    });
    // The worker is joined first, so all 50 posts have been made before the check below; an empty
    // list then shows the worker's posts were not delivered inline on the worker thread.
    worker.join();
    EXPECT_TRUE(received.isEmpty());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return received.size() == 50; }));
    // Each index must hold its own number, so delivery keeps the order of the posts: 0 first, 49
    // last.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(received.at(i), QVariant(i));
    EXPECT_TRUE(onMainThread);
}

TEST(NotificationCenter, ObserverStopsWithItsContext)
{
    int calls = 0;
    {
        QObject context;
        NotificationCenter::instance()->observe(NotificationCenter::showUserSettings, &context,
                                                [&](const QVariant &) { ++calls; });
        // Posted while context is alive, so this is the one call counted.
        NotificationCenter::instance()->post(NotificationCenter::showUserSettings);
    }
    // context was destroyed at the closing brace above, so this post must not reach the lambda and
    // calls stays at 1.
    NotificationCenter::instance()->post(NotificationCenter::showUserSettings);
    EXPECT_EQ(calls, 1);
}
