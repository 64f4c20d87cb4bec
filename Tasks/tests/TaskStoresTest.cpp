// The five encrypted task stores: filters, exact instants, missing records,
// insertion order, records that cannot be mapped, stores that cannot be opened.

#include "LocalTaskBackend.h"
#include "QtPrinting.h"

#include "Paths/Paths.h"
#include "StrovaDatabaseOpener.h"
#include "StoreFixtureData.h"
#include "StrovaEncryptedConfigurationFactory.h"
#include "StrovaEncryptionKeyStore.h"
#include "TaskStoreSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tollis::tasks::test {
namespace {

using calendarproviders::StrovaConfiguration;
using calendarproviders::StrovaDatabase;
using calendarproviders::StrovaDatabaseOpener;
using calendarproviders::StrovaEncryptedConfigurationFactory;
using calendarproviders::StrovaError;
using calendarproviders::StrovaStatement;

// A failed result fails the test without stopping it and prints the failure text, but the data is
// still returned, or an empty list when none of that type is held, so the caller's size checks
// keep running.
template<typename T>
QList<T> listed(const ResultEntity &result)
{
    EXPECT_TRUE(result.result) << result.failureText().toStdString();
    return result.dataAs<QList<T>>().value_or(QList<T>{});
}

// A missing record must show up as a failure with no data and the given text in the domain
// message, with the database, infrastructure and application messages all unset. This keeps "not
// found" apart from store errors.
void expectMissing(const ResultEntity &result, const QString &text)
{
    EXPECT_FALSE(result.result);
    EXPECT_FALSE(result.data.has_value());
    EXPECT_EQ(result.domainMessage, text);
    EXPECT_FALSE(result.databaseMessage || result.infrastructureMessage || result.applicationMessage);
}

// Runs raw SQL on a task store file, as damage from outside would.
void tamper(const QString &service, const QString &sql)
{
    // Opens the file under the same service name and schema version that the stores use. The
    // callback ignores the database and version it is given and reports no error, so the SQL runs
    // on the file as it stands.
    const auto made = StrovaEncryptedConfigurationFactory::make(
        service, detail::storeSchemaVersion, [](StrovaDatabase &, quint64) -> std::optional<StrovaError> { return std::nullopt; });
    ASSERT_TRUE(made.result);
    const auto opened = StrovaDatabaseOpener::open(*made.dataAs<StrovaConfiguration>());
    auto database = opened.dataAs<StrovaDatabase>();
    ASSERT_TRUE(database) << opened.failureText().toStdString();
    // exec hands back an optional error, and an empty one means every statement ran.
    const auto error = database->exec(sql);
    ASSERT_FALSE(error) << error->description.toStdString();
}

TEST(DailyTasksDatabase, AListNamesTheExactInstantAndTheUser)
{
    const auto store = madeStore<DailyTasksDatabase>();
    const QUuid me = QUuid::createUuid();
    const QUuid someoneElse = QUuid::createUuid();
    // Local midnight at UTC+2 is 22:00 UTC the day before; a millisecond is kept.
    const QDateTime day = QDateTime(QDate(2026, 5, 9), QTime(22, 0, 0, 7), Qt::UTC);
    const DailyTaskEntity mine{.dtaUserId = me, .dtaDate = day, .dtaTitle = QStringLiteral("Mine")};
    ASSERT_TRUE(store.saveDailyTask(mine).result);
    ASSERT_TRUE(store.saveDailyTask({.dtaUserId = someoneElse, .dtaDate = day, .dtaTitle = QStringLiteral("Theirs")}).result);

    // The same instant, written as UTC+2 wall time, still finds the task, because the lookup
    // compares instants and not the written clock time.
    const auto sameDay = listed<DailyTaskEntity>(store.getAllDailyTasks(me, day.toTimeZone(QTimeZone(7200))));
    ASSERT_EQ(sameDay.size(), 1) << "the same instant written in another zone";
    EXPECT_EQ(sameDay[0].dtaId, mine.dtaId);
    EXPECT_EQ(sameDay[0].dtaDate, day);
    EXPECT_EQ(sameDay[0].dtaDate.toMSecsSinceEpoch(), day.toMSecsSinceEpoch());
    // One second later, or one millisecond earlier, finds nothing, so the date matches to the
    // exact millisecond and not by calendar day.
    EXPECT_TRUE(listed<DailyTaskEntity>(store.getAllDailyTasks(me, day.addSecs(1))).isEmpty());
    EXPECT_TRUE(listed<DailyTaskEntity>(store.getAllDailyTasks(me, day.addMSecs(-1))).isEmpty());
    EXPECT_TRUE(listed<DailyTaskEntity>(store.getAllDailyTasks(QUuid::createUuid(), day)).isEmpty());

    // Saving the id again moves the task to another day with all new values.
    auto moved = mine;
    moved.dtaDate = day.addDays(1);
    moved.dtaTitle = QStringLiteral("Moved");
    moved.dtaIsDone = true;
    ASSERT_TRUE(store.saveDailyTask(moved).result);
    // The old day is now empty, so the second save replaced the record instead of adding a second
    // one.
    EXPECT_TRUE(listed<DailyTaskEntity>(store.getAllDailyTasks(me, day)).isEmpty());
    const auto nextDay = listed<DailyTaskEntity>(store.getAllDailyTasks(me, day.addDays(1)));
    ASSERT_EQ(nextDay.size(), 1);
    EXPECT_EQ(nextDay[0].dtaTitle, QStringLiteral("Moved"));
    EXPECT_TRUE(nextDay[0].dtaIsDone);

    // Comparing with an optional true checks both that data is present and that it holds true.
    EXPECT_EQ(store.hasAnyDailyTasks(me).dataAs<bool>(), true) << "on any day";
    EXPECT_EQ(store.hasAnyDailyTasks(QUuid::createUuid()).dataAs<bool>(), false);
}

TEST(DailyTasksDatabase, MissingIdsFailAndCreateNothing)
{
    const auto store = madeStore<DailyTasksDatabase>();
    const QUuid me = QUuid::createUuid();
    const DailyTaskEntity item{.dtaUserId = me, .dtaDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), .dtaTitle = QStringLiteral("x")};
    const QString missing = QStringLiteral("The daily task does not exist");
    // Before the save, both the update and the read of this id report the missing text.
    expectMissing(store.setDailyTaskIsDone(item.dtaId, false), missing);
    expectMissing(store.getOneDailyTask(item.dtaId), missing);
    EXPECT_EQ(store.hasAnyDailyTasks(me).dataAs<bool>(), false);

    ASSERT_TRUE(store.saveDailyTask(item).result);
    ASSERT_TRUE(store.setDailyTaskIsDone(item.dtaId, true).result);
    // A second "done" on a task that is already done still succeeds: only the record's existence
    // decides the result.
    ASSERT_TRUE(store.setDailyTaskIsDone(item.dtaId, true).result) << "already done";
    EXPECT_TRUE(store.getOneDailyTask(item.dtaId).dataAs<DailyTaskEntity>()->dtaIsDone);
    ASSERT_TRUE(store.deleteDailyTask(item.dtaId).result);
    // Once deleted, a second delete reports the record as missing rather than succeeding quietly.
    expectMissing(store.deleteDailyTask(item.dtaId), missing);
}

TEST(TaskStores, ListsFilterByOwnerOrParentAndKeepInsertionOrderAcrossUpdates)
{
    const auto projects = madeStore<ProjectsDatabase>();
    const QUuid me = QUuid::createUuid();
    QList<ProjectEntity> mine;
    for (const char *name : {"A", "B", "C"}) {
        mine << ProjectEntity{.prjUserId = me, .prjName = QString::fromLatin1(name)};
        // Saving mine.last() right after appending it keeps the generated ids in mine for the
        // rename below.
        ASSERT_TRUE(projects.saveProject(mine.last()).result);
    }
    ASSERT_TRUE(projects.saveProject({.prjUserId = QUuid::createUuid(), .prjName = QStringLiteral("Theirs")}).result);
    auto renamed = mine[0];
    renamed.prjName = QStringLiteral("A2");
    renamed.prjShowEveryDay = true;
    // The rename is saved last, yet the expected order below still puts it first.
    ASSERT_TRUE(projects.saveProject(renamed).result) << "an update keeps the row's place";

    const auto all = listed<ProjectEntity>(projects.getAllProjects(me));
    QStringList names;
    for (const auto &p : all)
        names << p.prjName;
    // The order is insertion order: the updated "A2" keeps the first place of the row it replaced,
    // and the other user's project is left out.
    EXPECT_EQ(names, (QStringList{QStringLiteral("A2"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(all[0].prjShowEveryDay);
    EXPECT_FALSE(all[1].prjShowEveryDay);
    EXPECT_TRUE(listed<ProjectEntity>(projects.getAllProjects(QUuid::createUuid())).isEmpty());

    // Logbook entries: per user, and per project only when one is given.
    const auto bitacora = madeStore<BitacoraDatabase>();
    const QUuid home = QUuid::createUuid();
    const QUuid work = QUuid::createUuid();
    const QDateTime day(QDate(2026, 5, 10), QTime(0, 0), Qt::UTC);
    ASSERT_TRUE(bitacora.saveEntry({.bteUserId = me, .prjId = home, .bteDate = day, .bteContent = QStringLiteral("h")}).result);
    ASSERT_TRUE(bitacora.saveEntry({.bteUserId = me, .prjId = work, .bteDate = day, .bteContent = QStringLiteral("w")}).result);
    ASSERT_TRUE(bitacora.saveEntry({.bteUserId = QUuid::createUuid(), .prjId = home, .bteDate = day, .bteContent = QStringLiteral("x")}).result);
    // With no project given, the user's entries for every project come back: 2 of the 3 saved,
    // since one belongs to someone else.
    EXPECT_EQ(listed<BitacoraEntryEntity>(bitacora.getAllEntries(me, std::nullopt)).size(), 2);
    const auto homeOnly = listed<BitacoraEntryEntity>(bitacora.getAllEntries(me, home));
    ASSERT_EQ(homeOnly.size(), 1);
    EXPECT_EQ(homeOnly[0].bteContent, QStringLiteral("h"));
    EXPECT_EQ(homeOnly[0].bteDate, day);
    // An unknown project yields an empty list, not a failure.
    EXPECT_TRUE(listed<BitacoraEntryEntity>(bitacora.getAllEntries(me, QUuid::createUuid())).isEmpty());
}

TEST(TaskStores, MissingRecordTextsAndDeletingTwice)
{
    const auto projects = madeStore<ProjectsDatabase>();
    const auto lists = madeStore<TaskListsDatabase>();
    const auto tasks = madeStore<TasksDatabase>();
    const auto bitacora = madeStore<BitacoraDatabase>();

    const ProjectEntity project{.prjUserId = QUuid::createUuid(), .prjName = QStringLiteral("p")};
    ASSERT_TRUE(projects.saveProject(project).result);
    ASSERT_TRUE(projects.deleteProject(project.prjId).result);
    // After the delete, both a second delete and a read use the same missing text.
    expectMissing(projects.deleteProject(project.prjId), QStringLiteral("The project does not exist"));
    expectMissing(projects.getOneProject(project.prjId), QStringLiteral("The project does not exist"));

    // A list whose project is not stored is kept: the stores know nothing of each other.
    const TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("l"), .talIsDefault = true};
    ASSERT_TRUE(lists.saveTaskList(list).result);
    // The default flag survives the round trip even though project p has already been deleted.
    EXPECT_TRUE(lists.getOneTaskList(list.talId).dataAs<TaskListEntity>()->talIsDefault);
    ASSERT_TRUE(lists.deleteTaskList(list.talId).result);
    expectMissing(lists.deleteTaskList(list.talId), QStringLiteral("The task list does not exist"));

    const QString noTask = QStringLiteral("The task does not exist");
    const QUuid unknown = QUuid::createUuid();
    expectMissing(tasks.setTaskIsDone(unknown, true), noTask);
    expectMissing(tasks.setTaskDueDate(unknown, std::nullopt), noTask);
    expectMissing(tasks.deleteTask(unknown), noTask);
    expectMissing(tasks.getOneTask(unknown), noTask);
    // This bulk delete may remove zero rows, so an unknown list id succeeds, unlike the
    // single-record calls above, which report the record as missing.
    EXPECT_TRUE(tasks.deleteCompletedTasks(unknown).result) << "an id that is no list deletes nothing";

    expectMissing(bitacora.getOneEntry(unknown), QStringLiteral("The bitacora entry does not exist"));
    expectMissing(bitacora.deleteEntry(unknown), QStringLiteral("The bitacora entry does not exist"));
}

TEST(TasksDatabase, SavingTwiceOverwritesEveryFieldAndDatesRoundTrip)
{
    const auto tasks = madeStore<TasksDatabase>();
    const QUuid list = QUuid::createUuid();
    // The spaces around the title are stored unchanged, with no trimming, as the check on "again "
    // below confirms.
    TaskEntity task{.prjId = QUuid::createUuid(), .talId = list, .tasTitle = QStringLiteral(" spaced ")};
    ASSERT_TRUE(tasks.saveTask(task).result);
    // Even the project id is changed, so the second save must overwrite every column of the
    // existing row.
    task.prjId = QUuid::createUuid();
    task.tasTitle = QStringLiteral("again ");
    task.tasIsDone = true;
    // The last millisecond of a day shows that the full precision of the due date round-trips.
    task.tasDueDate = QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    task.tasEisenhowerTag = EisenhowerTagEnum::delegate;
    ASSERT_TRUE(tasks.saveTask(task).result);

    const auto all = listed<TaskEntity>(tasks.getAllTasks(list));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].prjId, task.prjId);
    EXPECT_EQ(all[0].tasTitle, QStringLiteral("again "));
    EXPECT_TRUE(all[0].tasIsDone);
    EXPECT_EQ(all[0].tasDueDate, task.tasDueDate);
    EXPECT_EQ(all[0].tasEisenhowerTag, EisenhowerTagEnum::delegate);
}

TEST(TasksDatabase, RecordsThatCannotBeMappedReadWithoutQuadrantOrAreSkipped)
{
    const auto tasks = madeStore<TasksDatabase>();
    const QUuid list = QUuid::createUuid();
    // This task is saved with a valid quadrant, which the raw update below turns into text that is
    // not an exact raw value.
    const TaskEntity odd{.talId = list, .tasTitle = QStringLiteral("odd tag"), .tasEisenhowerTag = EisenhowerTagEnum::doIt};
    const TaskEntity broken{.talId = list, .tasTitle = QStringLiteral("broken date")};
    const TaskEntity fine{.talId = list, .tasTitle = QStringLiteral("fine")};
    for (const auto &t : {odd, broken, fine})
        ASSERT_TRUE(tasks.saveTask(t).result);

    // The raw updates go straight to the tasks store's table, past the entity mapping, leaving one
    // tag that cannot be read and one date that cannot be parsed.
    tamper(QStringLiteral("Tasks.Tasks"),
           QStringLiteral("UPDATE TaskStrovaModel SET tasEisenhowerTag = 'Do' WHERE tasTitle = 'odd tag';"
                          "UPDATE TaskStrovaModel SET tasDueDate = 'tomorrow' WHERE tasTitle = 'broken date';"));

    const auto all = listed<TaskEntity>(tasks.getAllTasks(list));
    // Listing drops the record whose date fails to parse, but still returns the others, in their
    // insertion order.
    ASSERT_EQ(all.size(), 2) << "the record with a broken date is left out";
    EXPECT_EQ(all[0].tasTitle, QStringLiteral("odd tag"));
    // A tag text that does not match exactly is read as no quadrant instead of making the whole
    // record fail.
    EXPECT_FALSE(all[0].tasEisenhowerTag) << "an unknown tag text reads as no quadrant";
    EXPECT_EQ(all[1].tasTitle, QStringLiteral("fine"));

    // Read on its own, the broken record fails with a database message and no data, instead of
    // being skipped.
    const auto one = tasks.getOneTask(broken.tasId);
    EXPECT_FALSE(one.result);
    EXPECT_FALSE(one.data.has_value());
    EXPECT_TRUE(one.databaseMessage.has_value());
    // Deleting by id needs no mapping of the record, so it still works.
    EXPECT_TRUE(tasks.deleteTask(broken.tasId).result) << "a broken record can still be removed";
}

TEST(TaskStores, RepositoryUpdatesOfUnknownIdsInsertAndNewOfAStoredIdOverwrites)
{
    const LocalTaskRepositoryImpl tasks(madeStore<TasksDatabase>());
    const LocalBitacoraRepositoryImpl bitacora(madeStore<BitacoraDatabase>());
    const QUuid list = QUuid::createUuid();
    TaskEntity task{.talId = list, .tasTitle = QStringLiteral("never stored")};
    // Updating an id that was never stored inserts it and succeeds, and the local repository
    // returns no data.
    const auto updated = tasks.update(task);
    EXPECT_TRUE(updated.result);
    EXPECT_FALSE(updated.data.has_value()) << "the local stores hand nothing back";
    task.tasTitle = QStringLiteral("overwritten");
    // new_ with an id that is already stored overwrites that row, so the list below holds one
    // task, not two.
    ASSERT_TRUE(tasks.new_(task).result);
    const auto all = tasks.getAll(list).dataAs<QList<TaskEntity>>();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1);
    EXPECT_EQ(all->at(0).tasTitle, QStringLiteral("overwritten"));

    const BitacoraEntryEntity entry{.bteUserId = QUuid::createUuid(), .prjId = QUuid::createUuid(), .bteContent = QStringLiteral("e")};
    // The same holds for the logbook repository: updating an unknown entry stores it, and it can
    // then be read.
    ASSERT_TRUE(bitacora.update(entry).result);
    EXPECT_TRUE(bitacora.getOne(entry.bteId).result);
}

TEST(TaskStores, OperationsFromSeveralThreadsTakeTurnsOnTheStoreAndAllLand)
{
    const auto tasks = madeStore<TasksDatabase>();
    const QUuid list = QUuid::createUuid();
    constexpr int threads = 4;
    constexpr int perThread = 25;
    std::vector<std::thread> workers;
    // Atomic because every worker thread may increment it at the same time.
    std::atomic<int> failures = 0;
    for (int t = 0; t < threads; ++t) {
        // Every thread captures the same store, list and counter by reference, and interleaves
        // saves with full listings of the growing list.
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                if (!tasks.saveTask({.talId = list, .tasTitle = QStringLiteral("t")}).result)
                    ++failures;
                if (!tasks.getAllTasks(list).result)
                    ++failures;
            }
        });
    }
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
    // 4 × 25 = 100 rows, so no save from any thread was lost.
    EXPECT_EQ(listed<TaskEntity>(tasks.getAllTasks(list)).size(), threads * perThread);
}

TEST(TaskStores, AStoreThatCannotBeOpenedFailsEveryOperationAndKeepsItsFile)
{
    // The stores are made before the folders exist, which works because make() opens nothing, as
    // checked at the end.
    const auto tasks = madeStore<TasksDatabase>();
    const auto daily = madeStore<DailyTasksDatabase>();
    // A folder where the store file should be: opening fails for a reason
    // other than a damaged file, so nothing may be moved or deleted.
    const QString folder = platform::Paths::ensuredApplicationSupportDirectory();
    ASSERT_FALSE(folder.isEmpty());
    // mkpath makes directories that carry the store files' names, so opening fails without any
    // damaged file to move aside.
    for (const char *name : {"Tasks.Tasks.strova", "Tasks.DailyTask.strova"})
        ASSERT_TRUE(QDir(folder).mkpath(QString::fromLatin1(name)));

    const QUuid id = QUuid::createUuid();
    // A read, a save, an update and the daily-task check must all fail the same way.
    for (const auto &outcome : {tasks.getAllTasks(id), tasks.saveTask({.talId = id, .tasTitle = QStringLiteral("t")}),
                                tasks.setTaskIsDone(id, true), daily.hasAnyDailyTasks(id)}) {
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(outcome.data.has_value()) << "no data, so the profile check reads no data";
        ASSERT_TRUE(outcome.infrastructureMessage.has_value());
        // The reason appears as an infrastructure message beginning with "Open failed (", never as
        // a database or domain message.
        EXPECT_TRUE(outcome.infrastructureMessage->startsWith(QStringLiteral("Open failed ("))) << outcome.infrastructureMessage->toStdString();
        EXPECT_FALSE(outcome.databaseMessage || outcome.domainMessage);
    }
    // The directory is still in place: nothing was moved or deleted.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Tasks.Tasks.strova")).isDir());
    EXPECT_TRUE(TasksDatabase::make().result) << "make() opens nothing";
}

TEST(TaskStores, TextThatIsNotValidUnicodeIsRefusedAndNothingIsStored)
{
    const auto tasks = madeStore<TasksDatabase>();
    const QUuid list = QUuid::createUuid();
    // One title ends on a lone high surrogate and the other starts with a lone low surrogate, so
    // neither can be encoded as valid Unicode text.
    for (const QString &title : {QStringLiteral("half ") + QChar(0xD83D), QString(QChar(0xDE00)) + QStringLiteral(" half")}) {
        const auto saved = tasks.saveTask({.talId = list, .tasTitle = title});
        EXPECT_FALSE(saved.result);
        // The refusal is reported in the database message, and its text names invalid Unicode.
        EXPECT_TRUE(saved.databaseMessage.value_or(QString()).contains(QStringLiteral("not valid Unicode")))
            << saved.failureText().toStdString();
    }
    // Neither refused title left a row behind.
    EXPECT_TRUE(listed<TaskEntity>(tasks.getAllTasks(list)).isEmpty());
    // U+1F600 written as a proper surrogate pair, which must be stored and read back unchanged.
    const QString whole = QStringLiteral("whole ") + QString::fromUcs4(U"\U0001F600");
    ASSERT_TRUE(tasks.saveTask({.talId = list, .tasTitle = whole}).result) << "a surrogate pair is fine";
    // value(0) returns a default entity when the list is empty, so a missing row fails the
    // comparison instead of crashing.
    EXPECT_EQ(listed<TaskEntity>(tasks.getAllTasks(list)).value(0).tasTitle, whole);
}

// Re-encrypts a store file from one raw key to another, as it stands.
void rekey(const QString &path, const QByteArray &from, const QByteArray &to)
{
    sqlite3 *db = nullptr;
    // Opens the existing file read-write, without the flag that would create it.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Only the first 32 bytes of each 64-byte key are used, hex-encoded as a raw-key literal in
    // the form SQLCipher accepts.
    const QByteArray key = "PRAGMA key = \"x'" + from.left(32).toHex() + "'\";";
    const QByteArray rekey = "PRAGMA rekey = \"x'" + to.left(32).toHex() + "'\";";
    EXPECT_EQ(sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // SQLCipher does not check a key until a page is read, so this read makes a wrong source key
    // fail here and not later at the rekey.
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    // Re-encrypts every page of the file under the new key.
    EXPECT_EQ(sqlite3_exec(db, rekey.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Joins every field into one '|'-separated line, so lists of entities compare as string lists and
// a mismatch prints readably.
QString described(const ProjectEntity &e)
{
    return QStringList{e.prjId.toString(), e.prjUserId.toString(), e.prjName, e.prjDescription, QString::number(e.prjShowEveryDay)}.join(u'|');
}
QString described(const TaskListEntity &e)
{
    return QStringList{e.talId.toString(), e.prjId.toString(), e.talName, e.talDescription, QString::number(e.talIsDefault)}.join(u'|');
}
QString described(const TaskEntity &e)
{
    // A missing due date or quadrant shows as "-", and ISODateWithMs keeps milliseconds, so a lost
    // millisecond shows as a difference.
    return QStringList{e.tasId.toString(), e.prjId.toString(), e.talId.toString(), e.tasTitle, QString::number(e.tasIsDone),
                       e.tasDueDate ? e.tasDueDate->toString(Qt::ISODateWithMs) : QStringLiteral("-"),
                       e.tasEisenhowerTag ? EisenhowerTag::rawValue(*e.tasEisenhowerTag) : QStringLiteral("-")}
        .join(u'|');
}
QString described(const DailyTaskEntity &e)
{
    return QStringList{e.dtaId.toString(), e.dtaUserId.toString(), e.dtaDate.toString(Qt::ISODateWithMs), e.dtaTitle,
                       QString::number(e.dtaIsDone)}
        .join(u'|');
}
QString described(const BitacoraEntryEntity &e)
{
    return QStringList{e.bteId.toString(), e.bteUserId.toString(), e.prjId.toString(), e.bteDate.toString(Qt::ISODateWithMs),
                       e.bteContent}
        .join(u'|');
}

// Keeps the input order, so comparing two of these lists also checks that records come back in
// insertion order.
template<typename T, typename Keep>
QStringList describedWhere(const QList<T> &entities, Keep keep)
{
    QStringList out;
    for (const T &e : entities) {
        if (keep(e))
            out << described(e);
    }
    return out;
}

// Goes through listed(), so a failed read both fails the test and compares as an empty list.
template<typename T>
QStringList describedAll(const ResultEntity &result)
{
    return describedWhere(listed<T>(result), [](const T &) { return true; });
}

TEST(TaskStores, FilesWrittenByTheFirstStoreVersionUpgradeInPlaceWithEveryRecord)
{
    namespace fx = fixture;
    const QString folder = platform::Paths::ensuredApplicationSupportDirectory();
    const QStringList services = {QStringLiteral("Tasks.Projects"), QStringLiteral("Tasks.TaskList"), QStringLiteral("Tasks.Tasks"),
                                  QStringLiteral("Tasks.DailyTask"), QStringLiteral("Tasks.Bitacora")};
    for (const QString &service : services) {
        // The store's key first, made (if need be) while no file is there;
        // then the old file, re-encrypted from the fixture's key to it.
        const QByteArray key = calendarproviders::StrovaEncryptionKeyStore::loadOrCreateKey(service).dataAs<QByteArray>().value_or(QByteArray());
        // Both this key and fixtureKey() are 64 bytes, and rekey() uses the first 32 bytes of
        // each.
        ASSERT_EQ(key.size(), 64);
        const QString path = folder + QLatin1Char('/') + service + QStringLiteral(".strova");
        // TOLLIS_TEST_DATA_DIR is a string-literal macro, joined to the literal beside it to give
        // the folder that holds the first-version files.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLLIS_TEST_DATA_DIR "/stores-v1/") + service + QStringLiteral(".strova"), path));
        // Makes the copy readable and writable by its owner only, so the store can open it
        // read-write whatever the source file's permissions are.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        rekey(path, fx::fixtureKey(), key);
    }

    // The stores are made only after every old file is in place, so the checks below read the
    // files that were copied and re-keyed.
    const auto projects = madeStore<ProjectsDatabase>();
    const auto lists = madeStore<TaskListsDatabase>();
    const auto tasks = madeStore<TasksDatabase>();
    const auto daily = madeStore<DailyTasksDatabase>();
    const auto bitacora = madeStore<BitacoraDatabase>();
    // Both users are checked, so owner filtering is shown to keep the other user's records apart
    // as well.
    for (const QUuid &user : {fx::user(), fx::otherUser()}) {
        EXPECT_EQ(describedAll<ProjectEntity>(projects.getAllProjects(user)),
                  describedWhere(fx::projects(), [&](const ProjectEntity &e) { return e.prjUserId == user; }));
        EXPECT_EQ(describedAll<BitacoraEntryEntity>(bitacora.getAllEntries(user, std::nullopt)),
                  describedWhere(fx::bitacoraEntries(), [&](const BitacoraEntryEntity &e) { return e.bteUserId == user; }));
        // Days 0 to 2 are the only days the fixture's daily tasks use.
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(describedAll<DailyTaskEntity>(daily.getAllDailyTasks(user, fx::day(d))),
                      describedWhere(fx::dailyTasks(), [&](const DailyTaskEntity &e) { return e.dtaUserId == user && e.dtaDate == fx::day(d); }));
        }
    }
    // The loop includes the foreign project, which has no lists, so an empty list is checked too.
    for (const ProjectEntity &project : fx::projects()) {
        EXPECT_EQ(describedAll<TaskListEntity>(lists.getAllTaskLists(project.prjId)),
                  describedWhere(fx::taskLists(), [&](const TaskListEntity &e) { return e.prjId == project.prjId; }));
        EXPECT_EQ(describedAll<BitacoraEntryEntity>(bitacora.getAllEntries(fx::user(), project.prjId)),
                  describedWhere(fx::bitacoraEntries(), [&](const BitacoraEntryEntity &e) {
                      return e.bteUserId == fx::user() && e.prjId == project.prjId;
                  }));
    }
    int taskCount = 0;
    for (const TaskListEntity &list : fx::taskLists()) {
        const QStringList found = describedAll<TaskEntity>(tasks.getAllTasks(list.talId));
        EXPECT_EQ(found, describedWhere(fx::tasks(), [&](const TaskEntity &e) { return e.talId == list.talId; }));
        taskCount += int(found.size());
    }
    // The per-list counts must add up to every fixture task (6 lists × 5 = 30), so no task was
    // lost during the upgrade.
    EXPECT_EQ(taskCount, fx::tasks().size());

    // Each file now stands at the new version, with its index, in WAL mode.
    for (const QString &service : services) {
        SCOPED_TRACE(service.toStdString());
        // An empty callback is passed, because this open only inspects the upgraded file.
        const auto made = StrovaEncryptedConfigurationFactory::make(service, detail::storeSchemaVersion, {});
        const auto opened = StrovaDatabaseOpener::open(*made.dataAs<StrovaConfiguration>());
        auto db = opened.dataAs<StrovaDatabase>();
        ASSERT_TRUE(db);
        // User version 2 is one above the schema version 1 written by the first store version.
        EXPECT_EQ(db->userVersion(), 2);
        // Indexes that SQLite creates on its own have NULL sql, so only indexes created by
        // statements are counted.
        auto indexes = db->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        ASSERT_EQ(indexes.step(), StrovaStatement::Row);
        EXPECT_EQ(indexes.columnInt64(0), 1);
        auto mode = db->prepare(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_EQ(mode.step(), StrovaStatement::Row);
        // The first store version used a rollback journal, so "wal" shows the journal mode was
        // switched during the upgrade.
        EXPECT_EQ(mode.columnText(0), QStringLiteral("wal"));
    }
}

} // namespace
} // namespace tollis::tasks::test
