/*
 * Checks the JSON-file settings store and its change notifier. Most tests write through Defaults
 * and then check two things: the values its typed getters return, and what parseFile decodes from
 * the file with the store's own format. Several tests write the file by hand to stand in for
 * another process. Others write nested or unparsable content, or save under a file size limit, to
 * check refusals, moving the file aside, and writes that fail. The default-constructed store uses
 * the Tollis.json file whose name the folder listings below look for.
 */
#include "Defaults/Defaults.h"
#include "Defaults/DefaultsNotifier.h"
#include "Defaults/JsonSettingsFormat.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using tollis::platform::Defaults;
using tollis::platform::DefaultsNotifier;
using tollis::platform::JsonSettingsFormat;

namespace {

// Decodes the file with the same JsonSettingsFormat the store uses. A decode failure is recorded
// as a nonfatal test failure and yields an empty map, so the caller's later contains checks fail
// instead of crashing.
QVariantMap parseFile(const QString &path)
{
    const auto map = JsonSettingsFormat::decode(tollis::test::readFile(path));
    EXPECT_TRUE(map.has_value());
    return map.value_or(QVariantMap());
}

} // namespace

TEST(Defaults, StandardFileFollowsTheConfigHome)
{
    // The shared store's file sits in a Tollis folder under the test's config home.
    EXPECT_EQ(Defaults::standard().fileName(), tollis::test::configHome() + "/Tollis/Tollis.json");
}

// Each value is written, then read back both through the API and straight
// from the file, so the stored form itself keeps the type.
TEST(Defaults, KeepsValueTypesThroughTheFile)
{
    // Ties a key to the value written and to the QMetaType id that the decoded file must give
    // back.
    struct Case {
        const char *key;
        QVariant value;
        int expectedType;
    };
    // The 15-byte data value holds NUL bytes and text shaped like a JSON object. Passing the
    // length keeps the embedded NULs. The empty list and the empty data must also come back as
    // their own types, not as null or as each other.
    const Case cases[] = {
        {"text", QStringLiteral("hello"), QMetaType::QString},
        {"textLookingLikeNumber", QStringLiteral("42"), QMetaType::QString},
        {"integer", QVariant::fromValue<qlonglong>(-7), QMetaType::LongLong},
        {"double", 2.5, QMetaType::Double},
        {"bool", true, QMetaType::Bool},
        {"oneItemList", QStringList{QStringLiteral("only")}, QMetaType::QStringList},
        {"emptyList", QStringList{}, QMetaType::QStringList},
        {"data", QByteArray("\x00\x01{\"amtText\":1}", 15), QMetaType::QByteArray},
        {"emptyData", QByteArray(), QMetaType::QByteArray},
    };
    const Defaults defaults;
    for (const Case &c : cases)
        ASSERT_TRUE(defaults.setValue(QString::fromUtf8(c.key), c.value)) << c.key;

    const QVariantMap onDisk = parseFile(defaults.fileName());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromUtf8(c.key);
        ASSERT_TRUE(onDisk.contains(key));
        // The type id is checked on its own because QVariant equality alone could accept a value
        // converted to another type.
        EXPECT_EQ(onDisk.value(key).typeId(), c.expectedType);
        EXPECT_EQ(onDisk.value(key), c.value);
        // value_or(QVariant()) turns a missing key into an invalid variant, so absence fails the
        // comparison instead of being skipped.
        EXPECT_EQ(defaults.value(key).value_or(QVariant()), c.value);
    }
    EXPECT_FALSE(onDisk.contains(QStringLiteral("missing")));
    EXPECT_FALSE(defaults.value(QStringLiteral("missing")).has_value());
    EXPECT_FALSE(defaults.contains(QStringLiteral("missing")));
    // An empty list or empty data reads as an engaged optional, which keeps "empty" distinct from
    // "missing".
    EXPECT_EQ(defaults.stringList(QStringLiteral("emptyList")), std::optional<QStringList>(QStringList{}));
    EXPECT_EQ(defaults.stringList(QStringLiteral("oneItemList")), std::optional<QStringList>(QStringList{"only"}));
    EXPECT_EQ(defaults.data(QStringLiteral("emptyData")), std::optional<QByteArray>(QByteArray()));
}

TEST(Defaults, TypedReadsGiveTheFallbackForOtherTypes)
{
    // Written by hand, as another process or an older version might.
    const Defaults defaults;
    // Covers number and mixed arrays, null, "@data" objects with valid and malformed payloads, and
    // a plain object, which the typed getters must tell apart.
    ASSERT_TRUE(tollis::test::writeFile(defaults.fileName(), R"({
        "text": "abc", "numbers": [1, 2], "mixed": ["a", 1], "texts": ["a", "b"],
        "integer": 3, "real": 1.5, "flag": false, "nothing": null,
        "bytes": {"@data": "AAE="}, "badBytes": {"@data": "%%%"}, "map": {"a": 1}
    })"));
    const QStringList fallback{QStringLiteral("fallback")};
    // stringList accepts only an array whose every element is a string. Plain text, a number array
    // and a mixed array all give the fallback.
    EXPECT_EQ(defaults.stringList(QStringLiteral("text"), fallback), fallback);
    EXPECT_EQ(defaults.stringList(QStringLiteral("numbers"), fallback), fallback);
    EXPECT_EQ(defaults.stringList(QStringLiteral("mixed"), fallback), fallback);
    EXPECT_EQ(defaults.stringList(QStringLiteral("texts"), fallback), (QStringList{"a", "b"}));
    // string does not flatten a list, and does not turn a number into text.
    EXPECT_EQ(defaults.string(QStringLiteral("texts"), QStringLiteral("fb")), QStringLiteral("fb"));
    EXPECT_EQ(defaults.string(QStringLiteral("integer"), QStringLiteral("fb")), QStringLiteral("fb"));
    EXPECT_EQ(defaults.integer(QStringLiteral("integer"), -1), 3);
    // integer accepts only whole numbers. 1.5 and false both give -1.
    EXPECT_EQ(defaults.integer(QStringLiteral("real"), -1), -1);
    EXPECT_EQ(defaults.integer(QStringLiteral("flag"), -1), -1);
    // real, unlike integer, widens a whole number: 3 reads as 3.0.
    EXPECT_DOUBLE_EQ(defaults.real(QStringLiteral("integer"), -1), 3.0);
    EXPECT_EQ(defaults.boolean(QStringLiteral("flag"), true), false);
    // boolean does not treat the number 3 as true; the true seen here is the fallback.
    EXPECT_EQ(defaults.boolean(QStringLiteral("integer"), true), true);
    // A JSON null counts as absent.
    EXPECT_FALSE(defaults.contains(QStringLiteral("nothing")));
    EXPECT_EQ(defaults.data(QStringLiteral("bytes")), std::optional<QByteArray>(QByteArray("\x00\x01", 2)));
    // A malformed "@data" payload gives no value at all, not partial bytes.
    EXPECT_FALSE(defaults.data(QStringLiteral("badBytes")).has_value());
    EXPECT_FALSE(defaults.data(QStringLiteral("text")).has_value());
    // An "@data" object is data only, never a string, and a plain object is not a list.
    EXPECT_FALSE(defaults.string(QStringLiteral("bytes")).has_value());
    EXPECT_FALSE(defaults.stringList(QStringLiteral("map")).has_value());
}

TEST(Defaults, AValueTheFileCannotKeepIsRefusedAndTheOldValueStays)
{
    const Defaults defaults;
    ASSERT_TRUE(defaults.setReal(QStringLiteral("volume"), 0.5));
    // NaN has no JSON form. The next two writes use a type with no JSON form, once bare and once
    // inside a list whose other element would fit. The list is refused whole.
    EXPECT_FALSE(defaults.setReal(QStringLiteral("volume"), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(defaults.setValue(QStringLiteral("volume"), QDateTime::currentDateTimeUtc()));
    EXPECT_FALSE(defaults.setValue(QStringLiteral("volume"), QVariantList{1, QDateTime::currentDateTimeUtc()}));
    // None of the refused writes touched the value stored first.
    EXPECT_DOUBLE_EQ(defaults.real(QStringLiteral("volume"), -1), 0.5);
}

TEST(Defaults, NewFileIsOwnerOnlyAndRemoveLeavesOtherKeys)
{
    const Defaults defaults;
    ASSERT_TRUE(defaults.setString(QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(defaults.setString(QStringLiteral("b"), QStringLiteral("2")));
    const auto permissions = QFileInfo(defaults.fileName()).permissions();
    // Masks the group and other read/write bits and expects none of them set on the new file.
    EXPECT_EQ(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                             | QFileDevice::WriteOther),
              0);
    // Removing one key rewrites the file without it and keeps every other key.
    ASSERT_TRUE(defaults.remove(QStringLiteral("a")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("a")));
    EXPECT_EQ(defaults.string(QStringLiteral("b")), std::optional<QString>(QStringLiteral("2")));
    const auto onDisk = parseFile(defaults.fileName());
    EXPECT_FALSE(onDisk.contains(QStringLiteral("a")));
}

TEST(Defaults, UnreadableFileReadsAsMissingAndIsKeptAside)
{
    const Defaults defaults;
    ASSERT_TRUE(tollis::test::writeFile(defaults.fileName(), "{ not json"));
    // The first read of the unparsable file treats it as empty and moves it away from the settings
    // path.
    EXPECT_FALSE(defaults.contains(QStringLiteral("a")));
    EXPECT_FALSE(QFileInfo::exists(defaults.fileName()));
    EXPECT_EQ(defaults.string(QStringLiteral("a"), QStringLiteral("fb")), QStringLiteral("fb"));

    // The write after the read starts a fresh file. The bad bytes survive only in a single copy
    // named Tollis.json.unreadable-*.
    defaults.setString(QStringLiteral("a"), QStringLiteral("new"));
    EXPECT_EQ(defaults.string(QStringLiteral("a")), std::optional<QString>(QStringLiteral("new")));
    const QStringList aside = QDir(QFileInfo(defaults.fileName()).absolutePath())
                                  .entryList({QStringLiteral("Tollis.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(defaults.fileName()).absolutePath() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The aside copy keeps the original bytes exactly.
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
}

TEST(Defaults, SeparateFilesDoNotShareValues)
{
    // Each store named by path keeps its own file, so a key written to one is absent from the
    // other.
    const Defaults first(tollis::test::testHome() + "/one.json");
    const Defaults second(tollis::test::testHome() + "/two.json");
    first.setInteger(QStringLiteral("n"), 1);
    EXPECT_FALSE(second.contains(QStringLiteral("n")));
    EXPECT_EQ(first.integer(QStringLiteral("n"), 0), 1);
}

TEST(DefaultsNotifier, AnnouncesWritesFromWorkerThreadsOnTheMainThread)
{
    QObject receiver;
    QStringList keys;
    bool allOnMainThread = true;
    // The receiver lives on the main thread, so the signal is delivered there as a queued call.
    QObject::connect(DefaultsNotifier::instance(), &DefaultsNotifier::keyChanged, &receiver,
                     [&](const QString &key) {
                         keys.append(key);
                         allOnMainThread = allOnMainThread && QThread::currentThread() == receiver.thread();
                     });
    // A plain std::thread has no Qt event loop. Both the set and the remove must be announced from
    // it.
    std::thread worker([] {
        Defaults().setBoolean(QStringLiteral("fromWorker"), true);
        Defaults().remove(QStringLiteral("fromWorker"));
    });
    worker.join();
    // Nothing may arrive before the main thread handles its events, even though the worker has
    // already finished.
    EXPECT_TRUE(keys.isEmpty()) << "delivery must wait for the main thread's event loop";
    ASSERT_TRUE(tollis::test::waitUntil([&] { return keys.size() == 2; }));
    // One announcement per write, in write order, both naming the key.
    EXPECT_EQ(keys, (QStringList{"fromWorker", "fromWorker"}));
    EXPECT_TRUE(allOnMainThread);
}

TEST(Defaults, SeesAFileRewrittenByAnotherProcess)
{
    const Defaults defaults;
    ASSERT_TRUE(defaults.setStringList(QStringLiteral("list"), {QStringLiteral("a")}));
    EXPECT_EQ(defaults.stringList(QStringLiteral("list"), {}), QStringList{"a"});
    // Rewrites the file behind the store's back. The next read must show the new list, not a
    // remembered one.
    ASSERT_TRUE(tollis::test::writeFile(defaults.fileName(), R"({"list": ["b", "c"], "other": 1})"));
    EXPECT_EQ(defaults.stringList(QStringLiteral("list"), {}), (QStringList{"b", "c"}));
    // A write after the outside rewrite keeps the outside key "other", so saves start from the
    // file's current contents.
    ASSERT_TRUE(defaults.setString(QStringLiteral("more"), QStringLiteral("x")));
    EXPECT_EQ(defaults.integer(QStringLiteral("other"), 0), 1);
}

// One value nested far deeper than any setting: reading it must neither
// overflow the stack nor keep the file in the way. It is moved aside whole,
// and defaults apply from then on.
TEST(Defaults, DeeplyNestedFileIsMovedAsideAndDefaultsApply)
{
    const Defaults defaults;
    const int depth = 100000;
    // 100000 nested brackets around 1, followed by an ordinary key "a".
    const QByteArray deep = "{\"deep\": " + QByteArray(depth, '[') + "1" + QByteArray(depth, ']') + ", \"a\": \"old\"}";
    ASSERT_TRUE(tollis::test::writeFile(defaults.fileName(), deep));

    // The whole file is dropped: even the shallow key "a" is not read, and the fallback applies.
    EXPECT_EQ(defaults.string(QStringLiteral("a"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("deep")));
    const QDir folder = QFileInfo(defaults.fileName()).absoluteDir();
    const QStringList aside = folder.entryList({QStringLiteral("Tollis.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(tollis::test::readFile(folder.filePath(aside.first())), deep);
    EXPECT_FALSE(QFileInfo::exists(defaults.fileName()));

    ASSERT_TRUE(defaults.setString(QStringLiteral("a"), QStringLiteral("new")));
    EXPECT_EQ(defaults.string(QStringLiteral("a")), std::optional<QString>(QStringLiteral("new")));
}

// A full disk during a save: the write reports the failure, the settings
// file stays byte for byte and every earlier value still reads.
TEST(Defaults, FailedWriteKeepsTheFileAndReportsIt)
{
    const Defaults defaults;
    ASSERT_TRUE(defaults.setString(QStringLiteral("kept"), QStringLiteral("earlier")));
    ASSERT_TRUE(defaults.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")}));
    const QByteArray before = tollis::test::readFile(defaults.fileName());

    // The limit leaves 1024 bytes over the current size. The 4096-byte value cannot fit, while the
    // removal only shrinks the file. The status keeps bit 1 for a stored value and bit 2 for a
    // successful removal.
    const int status = tollis::test::runWithFileSizeLimit(before.size() + 1024, [&] {
        const bool stored = defaults.setData(QStringLiteral("big"), QByteArray(4096, 'x'));
        const bool removed = defaults.remove(QStringLiteral("kept"));
        // Removing shrinks the file, so it fits: only the growing write fails.
        return (stored ? 1 : 0) + (removed ? 2 : 0);
    });
    // 2 means only the removal succeeded.
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(defaults.contains(QStringLiteral("kept")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("big")));
    EXPECT_EQ(defaults.stringList(QStringLiteral("list"), {}), (QStringList{"a", "b"}));

    const QByteArray afterRemoval = tollis::test::readFile(defaults.fileName());
    // A zero limit makes any save fail. The call reports false, and the file keeps the bytes from
    // after the removal.
    EXPECT_EQ(tollis::test::runWithFileSizeLimit(0, [&] { return defaults.setString(QStringLiteral("kept"), "x") ? 1 : 0; }), 0);
    EXPECT_TRUE(tollis::test::readFile(defaults.fileName()) == afterRemoval);
    // Listing hidden files too shows that failed saves leave no temporary or aside file next to
    // the settings.
    EXPECT_EQ(QDir(QFileInfo(defaults.fileName()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Tollis.json"}));
}

TEST(Defaults, AValueNestedTooDeeplyToReadBackIsRefused)
{
    const Defaults defaults;
    QVariant nested = QStringList{QStringLiteral("leaf")};
    // Wraps the string list once for each level from 1 to maxDepth - 2. For example, with a
    // maxDepth of 10 that is 8 wrappers, giving 9 array levels. "deeper" adds one level more. The
    // first write is stored and the second refused, which puts the limit exactly between them.
    for (int level = 1; level < JsonSettingsFormat::maxDepth - 1; ++level)
        nested = QVariantList{nested};
    ASSERT_TRUE(defaults.setValue(QStringLiteral("deepest"), nested));
    EXPECT_FALSE(defaults.setValue(QStringLiteral("deeper"), QVariantList{nested}));
    // The refused deeper write leaves the earlier deepest value readable unchanged.
    EXPECT_EQ(defaults.value(QStringLiteral("deepest")), std::optional<QVariant>(nested));
}
