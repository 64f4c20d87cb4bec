#include "Paths/Paths.h"
#include "WidgetCenter/WidgetCenter.h"
#include "WidgetCenter/WidgetReloadWatcher.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tollis::platform::Paths;
using tollis::platform::WidgetCenter;
using tollis::platform::WidgetReloadWatcher;

TEST(WidgetCenter, EachRequestReplacesTheRequestFileWithNewOwnerOnlyText)
{
    ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    const QString path = tollis::test::dataHome() + "/group.tollis/widgetReloadRequest";
    ASSERT_EQ(WidgetCenter::reloadRequestPath(), path);
    QFile first(path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstText = first.readAll();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    QFile second(path);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_NE(second.readAll(), firstText) << "two requests in one instant still differ";
}

TEST(WidgetCenter, RequestFailsWhenTheContainerCannotBeMade)
{
    // A plain file where the container folder should be.
    QFile blocker(tollis::test::dataHome() + "/group.tollis");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WidgetCenter::reloadAllTimelines());
}

TEST(WidgetReloadWatcher, SignalsOnceForRequestsCloseTogetherAndAgainForALaterOne)
{
    WidgetReloadWatcher watcher(nullptr, 100);
    ASSERT_TRUE(watcher.isWatching()) << "the container is made for a widget that starts first";
    int requests = 0;
    int looks = 0;
    QObject::connect(&watcher, &WidgetReloadWatcher::reloadRequested, &watcher, [&] { ++requests; });
    QObject::connect(&watcher, &WidgetReloadWatcher::looked, &watcher, [&] { ++looks; });

    // Written before the watcher hears any of them: one look, one signal.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return looks > 0; }));
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(requests, 1);

    // Another file of the container changing is no request.
    QFile other(tollis::test::dataHome() + "/group.tollis/hiddenCalendarIdentifiers.json");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[]");
    other.close();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return looks >= 2; }));
    EXPECT_EQ(requests, 1);

    // The replaced file lost any watch of its own; the folder's still holds.
    ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return requests == 2; }));
}

TEST(WidgetReloadWatcher, KeepsHearingRequestsAfterTheContainerIsMovedAwayAndMadeAgain)
{
    WidgetReloadWatcher watcher(nullptr, 50);
    int requests = 0;
    QObject::connect(&watcher, &WidgetReloadWatcher::reloadRequested, &watcher, [&] { ++requests; });
    const QString container = tollis::test::dataHome() + "/group.tollis";

    // The container made again by anything (an empty folder), or by the
    // request itself; each time the request and a later one are heard.
    for (const bool madeByRequest : {false, true}) {
        SCOPED_TRACE(madeByRequest ? "made by the request" : "made empty first");
        const int before = requests;
        ASSERT_TRUE(QDir().rename(container, container + (madeByRequest ? ".old2" : ".old1")));
        if (!madeByRequest) {
            // The new folder alone, with nothing in it to read: the watcher
            // takes it up from its parent's change.
            ASSERT_TRUE(QDir().mkdir(container));
            ASSERT_TRUE(tollis::test::waitUntil([&] { return watcher.isWatching(); }));
            EXPECT_EQ(requests, before);
        }
        ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
        ASSERT_TRUE(tollis::test::waitUntil([&] { return requests == before + 1; }));
        EXPECT_TRUE(watcher.isWatching());
        ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
        ASSERT_TRUE(tollis::test::waitUntil([&] { return requests == before + 2; }));
    }
}
