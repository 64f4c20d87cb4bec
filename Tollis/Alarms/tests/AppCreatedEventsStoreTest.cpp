/*
 * Tests the store against the real standard defaults. They check that an empty identifier is never
 * written, that repeated inserts keep one entry, and that eight inserts from separate threads all
 * survive the locked read-modify-write.
 */
#include "AppCreatedEventsStore.h"

#include "Defaults/Defaults.h"

#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using tollis::app::AppCreatedEventsStore;
using tollis::platform::Defaults;

namespace {

QSet<QString> stored()
{
    // Compared as a set, since the store's order carries no meaning.
    const QStringList list = Defaults::standard().stringList(AppCreatedEventsStore::key, {});
    return {list.cbegin(), list.cend()};
}

TEST(AppCreatedEventsStore, EmptyIdentifierIsNeitherStoredNorFound)
{
    AppCreatedEventsStore::insert("");
    // An absent key shows that insert returned before writing anything.
    EXPECT_FALSE(Defaults::standard().contains(AppCreatedEventsStore::key));
    EXPECT_FALSE(AppCreatedEventsStore::contains(""));
}

TEST(AppCreatedEventsStore, KeepsEachIdentifierOnce)
{
    AppCreatedEventsStore::insert("work/a.ics");
    AppCreatedEventsStore::insert("work/b.ics");
    AppCreatedEventsStore::insert("work/a.ics");
    EXPECT_EQ(stored(), (QSet<QString>{"work/a.ics", "work/b.ics"}));
    // A size of two checks the stored list itself, not only its set, for duplicates.
    EXPECT_EQ(Defaults::standard().stringList(AppCreatedEventsStore::key, {}).size(), 2);
    EXPECT_TRUE(AppCreatedEventsStore::contains("work/b.ics"));
    // Matching is case-sensitive.
    EXPECT_FALSE(AppCreatedEventsStore::contains("work/B.ics"));
}

TEST(AppCreatedEventsStore, InsertsFromSeveralThreadsAtOnceAllLand)
{
    std::vector<std::unique_ptr<QThread>> threads;
    QSet<QString> expected;
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("work/%1.ics").arg(i);
        expected.insert(id);
        threads.emplace_back(QThread::create([id] { AppCreatedEventsStore::insert(id); }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(10000));
    EXPECT_EQ(stored(), expected);
}

} // namespace
