// The task stores through the use cases the screens call, side by side with
// a baseline on plain SQLCipher that does the same statements on one kept
// connection per store file (WAL, synchronous=FULL, the same schema and the
// same key), building the same entities. At the end each operation's median
// is given as a ratio to its baseline.
//
// Needs the keyring for the store keys:
//     bash scripts/with-test-services.sh <build>/bench/TaskStoreSpeed --benchmark_repetitions=5

#include "EisenhowerTagEnum.h"
#include "LocalProjectRepositoryImpl.h"
#include "LocalTaskListRepositoryImpl.h"
#include "LocalTaskRepositoryImpl.h"
#include "ProjectsApplication.h"
#include "ProjectsDatabase.h"
#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"
#include "TaskListsApplication.h"
#include "TaskListsDatabase.h"
#include "TasksApplication.h"
#include "TasksDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace tollis::tasks;
using tollis::calendarproviders::StrovaConfiguration;
using tollis::calendarproviders::StrovaDatabase;
using tollis::calendarproviders::StrovaDatabaseOpener;
using tollis::calendarproviders::StrovaEncryptedConfigurationFactory;
using tollis::calendarproviders::StrovaError;
using tollis::calendarproviders::StrovaStatement;

namespace {

// The overview's size: 20 projects of 5 lists of 50 tasks, that is 100 lists and 5,000 tasks,
// which checkOverview expects to read back in full.
constexpr int projectCount = 20;
constexpr int listsPerProject = 5;
constexpr int tasksPerList = 50;

// Service names passed to StrovaEncryptedConfigurationFactory; each selects one store's
// configuration, and BaselineStore takes the key and the schema from the same one.
const QString projectsService = QStringLiteral("Tasks.Projects");
const QString listsService = QStringLiteral("Tasks.TaskList");
const QString tasksService = QStringLiteral("Tasks.Tasks");

// The same records on both sides: ids derived from names.
QUuid idOf(const QString &name)
{
    // A fixed namespace for name-based (version 5) UUIDs, so the same name gives the same id in
    // every run and on both sides, and each side can find the other's records by id.
    static const QUuid space = QUuid::fromString(QStringLiteral("0b7f3c52-8f0e-4e63-b1a4-7d2a5c9e1f30"));
    return QUuid::createUuidV5(space, name);
}

// The one user who owns every project on both sides.
const QUuid user = idOf(QStringLiteral("user"));

QUuid projectId(int p)
{
    return idOf(QStringLiteral("project %1").arg(p));
}
QUuid listId(int p, int l)
{
    return idOf(QStringLiteral("list %1.%2").arg(p).arg(l));
}
// The name is the list's string form followed by the number, so tasks with the same number in
// different lists get different ids.
QUuid taskId(const QUuid &list, int t)
{
    return idOf(list.toString() + QString::number(t));
}

// Every third task gets a due date in June at 09:00 UTC, for example t = 30 gives day 1 + 30 % 28
// = 3. Tasks with t % 4 of 1, 2 or 3 get the tag of that value, and t % 4 == 0 gets none. So t = 0
// has a due date and no tag, and t = 6 has a due date on day 7 and tag 2.
TaskEntity taskOf(const QUuid &project, const QUuid &list, int t, bool done)
{
    TaskEntity task{taskId(list, t), project, list, QStringLiteral("Task %1 of the list").arg(t), done, std::nullopt, std::nullopt};
    if (t % 3 == 0)
        task.tasDueDate = QDateTime(QDate(2026, 6, 1 + t % 28), QTime(9, 0), Qt::UTC);
    if (t % 4 != 0)
        task.tasEisenhowerTag = EisenhowerTagEnum(t % 4);
    return task;
}

// Aborts the process through qFatal. Being [[noreturn]], callers need no value or return after
// calling it.
[[noreturn]] void fail(const QString &what)
{
    qFatal("%s", qPrintable(what));
}

// ---- the project: the use cases over the local stores -------------------------

template<typename Database>
Database made()
{
    // Any store that cannot be made stops the whole run, so no benchmark ever runs against a
    // missing store.
    const auto result = Database::make();
    if (!result.result)
        fail(QStringLiteral("store not available: ") + result.failureText());
    return *result.template dataAs<Database>();
}

StrovaConfiguration configurationOf(const QString &service)
{
    // The stores' own configuration (same file, key and version), for
    // filling them in bulk and reading their schema.
    const auto result = StrovaEncryptedConfigurationFactory::make(service, 2, {});
    if (!result.result)
        fail(result.failureText());
    return *result.dataAs<StrovaConfiguration>();
}

// The three repositories are declared before the three use cases, so they are built first, and
// each use case is handed the same shared instances.
struct ProjectSide
{
    std::shared_ptr<ProjectRepository> projects = std::make_shared<LocalProjectRepositoryImpl>(made<ProjectsDatabase>());
    std::shared_ptr<TaskListRepository> lists = std::make_shared<LocalTaskListRepositoryImpl>(made<TaskListsDatabase>());
    std::shared_ptr<TaskRepository> tasks = std::make_shared<LocalTaskRepositoryImpl>(made<TasksDatabase>());
    ProjectsApplication projectsApplication{projects, lists};
    TaskListsApplication taskListsApplication{lists, projects, tasks};
    TasksApplication tasksApplication{tasks, lists};
};

// ---- the baseline: plain SQLCipher ------------------------------------------

struct Statement
{
    // Owns one prepared statement for its lifetime and finalizes it when destroyed. Copying is
    // deleted so the handle is finalized only once. A failed prepare aborts the run.
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *handle = nullptr;
};

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
}

// UUIDs are stored as their 16 RFC 4122 bytes, the same form fillProjectSide writes.
// SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone when the statement
// steps.
void bindUuid(sqlite3_stmt *s, int index, const QUuid &id)
{
    const QByteArray bytes = id.toRfc4122();
    sqlite3_bind_blob(s, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QUuid columnUuid(sqlite3_stmt *s, int column)
{
    // The blob is read first and its size second, and the UUID is rebuilt from those bytes.
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(s, column));
    return QUuid::fromRfc4122(QByteArrayView(bytes, sqlite3_column_bytes(s, column)));
}

QString columnText(sqlite3_stmt *s, int column)
{
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 text. A NULL column gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column));
}

// One store file: opened once, keyed, WAL, full sync, its schema taken
// from the project's store of the same kind.
struct BaselineStore
{
    // Steps run in order: open the file, key it, set full sync, copy the schema, then switch to
    // WAL. The key must come before any statement reads the file, and the schema is copied from
    // the project side's store so both sides have the same tables and indexes.
    BaselineStore(const QString &path, const QString &service)
    {
        const StrovaConfiguration configuration = configurationOf(service);
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        // The x'…' form hands SQLCipher the raw key bytes as given. left(32) takes the first 32
        // bytes of the configured key, which is 64 hex digits.
        const QByteArray key = "PRAGMA key = \"x'" + configuration.encryptionKey.left(32).toHex() + "'\";";
        exec(db, key.constData());
        exec(db, "PRAGMA synchronous = FULL");
        QStringList schema;
        const auto read = StrovaDatabaseOpener::run(configuration, [&](StrovaDatabase &store) {
            // Rows with a NULL sql, such as automatic indexes, are skipped because they are made
            // implicitly. Ordering by rowid replays the statements in the order they were created,
            // so each table exists before its indexes.
            StrovaStatement s = store.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
            while (s.step() == StrovaStatement::Row)
                schema << s.columnText(0);
            return tollis::calendarproviders::ResultEntity::success();
        });
        // An empty schema means the project store had no tables yet. The Sides constructor runs
        // one operation on each store first so that this does not happen.
        if (!read.result || schema.isEmpty())
            fail(QStringLiteral("no schema"));
        for (const QString &statement : schema)
            exec(db, statement.toUtf8().constData());
        // WAL is switched on only after the schema is in place.
        exec(db, "PRAGMA journal_mode = WAL");
    }
    ~BaselineStore() { sqlite3_close_v2(db); }
    sqlite3 *db = nullptr;
};

struct BaselineSide
{
    // Three separate files, one per store, as on the project side, all in the given folder.
    explicit BaselineSide(const QString &folder)
        : projects(folder + QStringLiteral("/projects.db"), projectsService)
        , lists(folder + QStringLiteral("/lists.db"), listsService)
        , tasks(folder + QStringLiteral("/tasks.db"), tasksService)
    {
    }

    // The prepared statement is bound, stepped through all rows in insertion order, and then reset
    // so the next call can reuse it. Rebinding parameter 1 replaces the previous user.
    QList<ProjectEntity> allProjects(const QUuid &userId)
    {
        QList<ProjectEntity> out;
        sqlite3_stmt *s = selectProjects.handle;
        bindUuid(s, 1, userId);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.append({columnUuid(s, 0), columnUuid(s, 1), columnText(s, 2), columnText(s, 3), sqlite3_column_int64(s, 4) != 0});
        sqlite3_reset(s);
        return out;
    }

    // The column order must match both selectLists and selectList, which share this decoder.
    static TaskListEntity listFrom(sqlite3_stmt *s)
    {
        return {columnUuid(s, 0), columnUuid(s, 1), columnText(s, 2), columnText(s, 3), sqlite3_column_int64(s, 4) != 0};
    }

    QList<TaskListEntity> allLists(const QUuid &prjId)
    {
        QList<TaskListEntity> out;
        sqlite3_stmt *s = selectLists.handle;
        bindUuid(s, 1, prjId);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.append(listFrom(s));
        sqlite3_reset(s);
        return out;
    }

    // The due date is read only when the column holds an integer, and the tag only when it is not
    // NULL. This mirrors the way bindTask writes them.
    QList<TaskEntity> allTasks(const QUuid &talId)
    {
        QList<TaskEntity> out;
        sqlite3_stmt *s = selectTasks.handle;
        bindUuid(s, 1, talId);
        while (sqlite3_step(s) == SQLITE_ROW) {
            TaskEntity task{columnUuid(s, 0), columnUuid(s, 1), columnUuid(s, 2), columnText(s, 3), sqlite3_column_int64(s, 4) != 0,
                            std::nullopt, std::nullopt};
            if (sqlite3_column_type(s, 5) == SQLITE_INTEGER)
                task.tasDueDate = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(s, 5), Qt::UTC);
            if (sqlite3_column_type(s, 6) != SQLITE_NULL)
                task.tasEisenhowerTag = EisenhowerTag::fromRawValue(columnText(s, 6));
            out.append(task);
        }
        sqlite3_reset(s);
        return out;
    }

    // Parameter numbers ?1 to ?7 mean the same columns in updateTask and insertTask, so this one
    // binder serves both. The due date goes in as milliseconds since the epoch, and a missing date
    // or tag as NULL.
    void bindTask(sqlite3_stmt *s, const TaskEntity &task)
    {
        bindUuid(s, 1, task.tasId);
        bindUuid(s, 2, task.prjId);
        bindUuid(s, 3, task.talId);
        const QByteArray title = task.tasTitle.toUtf8();
        sqlite3_bind_text(s, 4, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 5, task.tasIsDone);
        if (task.tasDueDate)
            sqlite3_bind_int64(s, 6, task.tasDueDate->toMSecsSinceEpoch());
        else
            sqlite3_bind_null(s, 6);
        if (task.tasEisenhowerTag) {
            const QByteArray tag = EisenhowerTag::rawValue(*task.tasEisenhowerTag).toUtf8();
            sqlite3_bind_text(s, 7, tag.constData(), int(tag.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(s, 7);
        }
    }

    // The list is looked up, then the task saved: update, else insert.
    bool newTask(const TaskEntity &task)
    {
        // The list is looked up on the lists file, outside the tasks transaction. The decoded row
        // goes to DoNotOptimize so the decoding is kept. If the list is missing, nothing is
        // written and the method returns false.
        sqlite3_stmt *find = selectList.handle;
        bindUuid(find, 1, task.talId);
        const bool found = sqlite3_step(find) == SQLITE_ROW;
        if (found)
            benchmark::DoNotOptimize(listFrom(find));
        sqlite3_reset(find);
        if (!found)
            return false;
        exec(tasks.db, "BEGIN IMMEDIATE");
        bindTask(updateTask.handle, task);
        sqlite3_step(updateTask.handle);
        sqlite3_reset(updateTask.handle);
        // sqlite3_changes counts the rows changed by the last statement on this connection. It is
        // still 0 here when no row had this id, which is always the case for the random ids
        // newTask() makes, so those tasks are inserted.
        if (sqlite3_changes(tasks.db) == 0) {
            bindTask(insertTask.handle, task);
            sqlite3_step(insertTask.handle);
            sqlite3_reset(insertTask.handle);
        }
        exec(tasks.db, "COMMIT");
        return true;
    }

    // Returns true only when the update finished and matched a row. An unknown id gives false, and
    // its empty transaction is still committed.
    bool setDone(const QUuid &id, bool done)
    {
        exec(tasks.db, "BEGIN IMMEDIATE");
        bindUuid(setTaskDone.handle, 1, id);
        sqlite3_bind_int64(setTaskDone.handle, 2, done);
        const int rc = sqlite3_step(setTaskDone.handle);
        sqlite3_reset(setTaskDone.handle);
        const bool changed = rc == SQLITE_DONE && sqlite3_changes(tasks.db) > 0;
        exec(tasks.db, "COMMIT");
        return changed;
    }

    // Removes every done task of the list in one statement inside one transaction. A list with no
    // done tasks leaves the file unchanged.
    void deleteCompleted(const QUuid &talId)
    {
        exec(tasks.db, "BEGIN IMMEDIATE");
        bindUuid(deleteDone.handle, 1, talId);
        sqlite3_step(deleteDone.handle);
        sqlite3_reset(deleteDone.handle);
        exec(tasks.db, "COMMIT");
    }

    // The stores are declared before the statements, so the connections are open when the
    // statements are prepared. Destruction runs in reverse, so the statements are finalized before
    // their connections close.
    BaselineStore projects;
    BaselineStore lists;
    BaselineStore tasks;
    Statement selectProjects{projects.db, "SELECT prjId, prjUserId, prjName, prjDescription, prjShowEveryDay FROM ProjectStrovaModel "
                                          "WHERE prjUserId = ?1 ORDER BY rowid"};
    Statement selectLists{lists.db, "SELECT talId, prjId, talName, talDescription, talIsDefault FROM TaskListStrovaModel "
                                    "WHERE prjId = ?1 ORDER BY rowid"};
    Statement selectList{lists.db, "SELECT talId, prjId, talName, talDescription, talIsDefault FROM TaskListStrovaModel "
                                   "WHERE talId = ?1"};
    Statement selectTasks{tasks.db, "SELECT tasId, prjId, talId, tasTitle, tasIsDone, tasDueDate, tasEisenhowerTag "
                                    "FROM TaskStrovaModel WHERE talId = ?1 ORDER BY rowid"};
    Statement updateTask{tasks.db, "UPDATE TaskStrovaModel SET prjId = ?2, talId = ?3, tasTitle = ?4, tasIsDone = ?5, "
                                   "tasDueDate = ?6, tasEisenhowerTag = ?7 WHERE tasId = ?1"};
    Statement insertTask{tasks.db, "INSERT INTO TaskStrovaModel (tasId, prjId, talId, tasTitle, tasIsDone, tasDueDate, "
                                   "tasEisenhowerTag) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"};
    Statement setTaskDone{tasks.db, "UPDATE TaskStrovaModel SET tasIsDone = ?2 WHERE tasId = ?1"};
    Statement deleteDone{tasks.db, "DELETE FROM TaskStrovaModel WHERE talId = ?1 AND tasIsDone = 1"};
};

// ---- the same records on both sides ---------------------------------------

// Bulk fills, outside any measurement: one transaction per store.
void fillProjectSide(const QList<ProjectEntity> &projects, const QList<TaskListEntity> &lists, const QList<TaskEntity> &tasks)
{
    // Opens the store with its own configuration and runs the body in one write transaction. Any
    // error from an insert becomes a failure result and aborts the run, so all of a store's rows
    // are committed together or the run stops.
    const auto write = [](const QString &service, const std::function<std::optional<StrovaError>(StrovaDatabase &)> &body) {
        const auto done = StrovaDatabaseOpener::run(configurationOf(service), [&](StrovaDatabase &db) {
            const auto error = db.writeTransaction(body);
            return error ? tollis::calendarproviders::ResultEntity::databaseFailure(error->description)
                         : tollis::calendarproviders::ResultEntity::success();
        });
        if (!done.result)
            fail(done.failureText());
    };
    write(projectsService, [&](StrovaDatabase &tx) -> std::optional<StrovaError> {
        for (const ProjectEntity &p : projects) {
            // VALUES without a column list binds by position, so the bind order must match the
            // column order of the schema the store created.
            if (auto e = tx.execute(QStringLiteral("INSERT INTO ProjectStrovaModel VALUES (?1, ?2, ?3, ?4, ?5)"),
                                    {p.prjId.toRfc4122(), p.prjUserId.toRfc4122(), p.prjName, p.prjDescription, qint64(p.prjShowEveryDay)}))
                return e;
        }
        return std::nullopt;
    });
    write(listsService, [&](StrovaDatabase &tx) -> std::optional<StrovaError> {
        for (const TaskListEntity &l : lists) {
            if (auto e = tx.execute(QStringLiteral("INSERT INTO TaskListStrovaModel VALUES (?1, ?2, ?3, ?4, ?5)"),
                                    {l.talId.toRfc4122(), l.prjId.toRfc4122(), l.talName, l.talDescription, qint64(l.talIsDefault)}))
                return e;
        }
        return std::nullopt;
    });
    write(tasksService, [&](StrovaDatabase &tx) -> std::optional<StrovaError> {
        for (const TaskEntity &t : tasks) {
            // Absent values are passed as std::monostate. Present ones use the encoding bindTask
            // uses: milliseconds since the epoch and the tag's raw text.
            tollis::calendarproviders::StrovaValue due = std::monostate{};
            if (t.tasDueDate)
                due = qint64(t.tasDueDate->toMSecsSinceEpoch());
            tollis::calendarproviders::StrovaValue tag = std::monostate{};
            if (t.tasEisenhowerTag)
                tag = EisenhowerTag::rawValue(*t.tasEisenhowerTag);
            if (auto e = tx.execute(QStringLiteral("INSERT INTO TaskStrovaModel VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                                    {t.tasId.toRfc4122(), t.prjId.toRfc4122(), t.talId.toRfc4122(), t.tasTitle, qint64(t.tasIsDone), due, tag}))
                return e;
        }
        return std::nullopt;
    });
}

void fillBaselineSide(BaselineSide &side, const QList<ProjectEntity> &projects, const QList<TaskListEntity> &lists,
                      const QList<TaskEntity> &tasks)
{
    {
        // Each insert statement lives only inside its block and is finalized there, after its
        // transaction commits. Empty lists leave an empty transaction.
        Statement insert(side.projects.db, "INSERT INTO ProjectStrovaModel VALUES (?1, ?2, ?3, ?4, ?5)");
        exec(side.projects.db, "BEGIN IMMEDIATE");
        for (const ProjectEntity &p : projects) {
            bindUuid(insert.handle, 1, p.prjId);
            bindUuid(insert.handle, 2, p.prjUserId);
            const QByteArray name = p.prjName.toUtf8();
            const QByteArray description = p.prjDescription.toUtf8();
            sqlite3_bind_text(insert.handle, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.handle, 4, description.constData(), int(description.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert.handle, 5, p.prjShowEveryDay);
            sqlite3_step(insert.handle);
            sqlite3_reset(insert.handle);
        }
        exec(side.projects.db, "COMMIT");
    }
    {
        Statement insert(side.lists.db, "INSERT INTO TaskListStrovaModel VALUES (?1, ?2, ?3, ?4, ?5)");
        exec(side.lists.db, "BEGIN IMMEDIATE");
        for (const TaskListEntity &l : lists) {
            bindUuid(insert.handle, 1, l.talId);
            bindUuid(insert.handle, 2, l.prjId);
            const QByteArray name = l.talName.toUtf8();
            const QByteArray description = l.talDescription.toUtf8();
            sqlite3_bind_text(insert.handle, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.handle, 4, description.constData(), int(description.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert.handle, 5, l.talIsDefault);
            sqlite3_step(insert.handle);
            sqlite3_reset(insert.handle);
        }
        exec(side.lists.db, "COMMIT");
    }
    // Tasks reuse the side's own insertTask and bindTask, so bulk rows are encoded the same way as
    // the rows newTask writes.
    exec(side.tasks.db, "BEGIN IMMEDIATE");
    for (const TaskEntity &t : tasks) {
        side.bindTask(side.insertTask.handle, t);
        sqlite3_step(side.insertTask.handle);
        sqlite3_reset(side.insertTask.handle);
    }
    exec(side.tasks.db, "COMMIT");
}

struct Data
{
    QList<ProjectEntity> projects;
    QList<TaskListEntity> lists;
    QList<TaskEntity> tasks;
};

Data overviewData()
{
    Data data;
    for (int p = 0; p < projectCount; ++p) {
        // Even-numbered projects are shown every day, each project's list 0 is its default, and
        // every fifth task is done, which is 10 of the 50 in each list.
        data.projects.append({projectId(p), user, QStringLiteral("Project %1").arg(p), QStringLiteral("What project %1 is for").arg(p), p % 2 == 0});
        for (int l = 0; l < listsPerProject; ++l) {
            data.lists.append({listId(p, l), projectId(p), QStringLiteral("List %1").arg(l), QString(), l == 0});
            for (int t = 0; t < tasksPerList; ++t)
                data.tasks.append(taskOf(projectId(p), listId(p, l), t, t % 5 == 0));
        }
    }
    return data;
}

// A list of 1,000 tasks, every other one done, for the delete.
Data listToClear(int round)
{
    Data data;
    // The round number makes a new list id on each call, so each round fills a list of its own
    // under project 0. Since t % 2 == 0 marks a task done, 500 of the 1,000 are done.
    const QUuid list = idOf(QStringLiteral("list to clear %1").arg(round));
    data.lists.append({list, projectId(0), QStringLiteral("To clear"), QString(), false});
    for (int t = 0; t < 1000; ++t)
        data.tasks.append(taskOf(projectId(0), list, t, t % 2 == 0));
    return data;
}

struct Sides
{
    // Declared before baseline, so the folder is removed only after the baseline files have been
    // closed.
    QTemporaryDir baselineFolder;
    ProjectSide project;
    std::unique_ptr<BaselineSide> baseline;
    int clearRound = 0;

    Sides()
    {
        // The first operation makes each store file with its schema.
        if (!project.projectsApplication.getAllProjects(user).result || !project.taskListsApplication.getAllTaskListsByPrjId(user).result
            || !project.tasksApplication.getAllTasksByTalId(user).result)
            fail(QStringLiteral("stores not created"));
        // Built only after the project stores exist, because BaselineStore copies its schema from
        // them.
        baseline = std::make_unique<BaselineSide>(baselineFolder.path());
        const Data data = overviewData();
        fillProjectSide(data.projects, data.lists, data.tasks);
        fillBaselineSide(*baseline, data.projects, data.lists, data.tasks);
    }
};

Sides &sides()
{
    // Built once per process, on the first call. Each benchmark calls sides() before its timed
    // loop, so building and filling the stores is never timed.
    static Sides s;
    return s;
}

void checkOverview(qsizetype projects, qsizetype lists, qsizetype tasks, benchmark::State &state)
{
    // The expected counts are 20 projects, 100 lists and 5,000 tasks. A read that fails gives an
    // empty list through value_or, so it shows up here as a short count.
    if (projects != projectCount || lists != projectCount * listsPerProject || tasks != projectCount * listsPerProject * tasksPerList)
        state.SkipWithError("the overview did not read every record");
}

// ---- the operations -------------------------------------------------------------

// The projects overview: the user's projects, each project's lists, each
// list's tasks (1 + 20 + 100 reads).
void Overview_Project(benchmark::State &state)
{
    ProjectSide &p = sides().project;
    for (auto _ : state) {
        qsizetype listCount = 0;
        qsizetype taskCount = 0;
        // This is one read for the projects, then one per project and one per list: 1 + 20 + 100
        // reads in each iteration.
        const auto projects = p.projectsApplication.getAllProjects(user).dataAs<QList<ProjectEntity>>().value_or(QList<ProjectEntity>());
        for (const ProjectEntity &project : projects) {
            const auto lists = p.taskListsApplication.getAllTaskListsByPrjId(project.prjId).dataAs<QList<TaskListEntity>>().value_or(QList<TaskListEntity>());
            listCount += lists.size();
            for (const TaskListEntity &list : lists)
                taskCount += p.tasksApplication.getAllTasksByTalId(list.talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>()).size();
        }
        checkOverview(projects.size(), listCount, taskCount, state);
    }
}

void Overview_Baseline(benchmark::State &state)
{
    BaselineSide &b = *sides().baseline;
    for (auto _ : state) {
        qsizetype listCount = 0;
        qsizetype taskCount = 0;
        const QList<ProjectEntity> projects = b.allProjects(user);
        for (const ProjectEntity &project : projects) {
            const QList<TaskListEntity> lists = b.allLists(project.prjId);
            listCount += lists.size();
            for (const TaskListEntity &list : lists)
                taskCount += b.allTasks(list.talId).size();
        }
        checkOverview(projects.size(), listCount, taskCount, state);
    }
}

int newTaskCounter = 0;

TaskEntity newTask()
{
    // The counter only makes the titles distinct. The random id makes each call a new task in list
    // 1 of project 1, which exists from overviewData.
    const int n = newTaskCounter++;
    return TaskEntity{QUuid::createUuid(), projectId(1), listId(1, 1), QStringLiteral("New task %1").arg(n), false, std::nullopt,
                      EisenhowerTagEnum::planning};
}

void NewTask_Project(benchmark::State &state)
{
    for (auto _ : state) {
        if (!sides().project.tasksApplication.newTask(newTask()).result)
            state.SkipWithError("the task was not saved");
    }
}

void NewTask_Baseline(benchmark::State &state)
{
    for (auto _ : state) {
        if (!sides().baseline->newTask(newTask()))
            state.SkipWithError("the task was not saved");
    }
}

// Ticks the 50 tasks of two lists one by one (open again on the next round).
QList<QUuid> hundredTasks()
{
    QList<QUuid> ids;
    // Lists 2 and 3 of project 2 give 2 × 50 = 100 task ids.
    for (int l = 2; l < 4; ++l) {
        for (int t = 0; t < tasksPerList; ++t)
            ids << taskId(listId(2, l), t);
    }
    return ids;
}

void Tick100_Project(benchmark::State &state)
{
    static const QList<QUuid> ids = hundredTasks();
    // The flag is static, so it keeps flipping across repetitions. Odd iterations close all 100
    // tasks and even ones open them again. Each side has its own flag, and both start at false, so
    // both see the same sequence.
    static bool done = false;
    for (auto _ : state) {
        done = !done;
        for (const QUuid &id : ids) {
            const auto ticked = done ? sides().project.tasksApplication.closeTask(id) : sides().project.tasksApplication.openTask(id);
            if (!ticked.result)
                state.SkipWithError("a tick failed");
        }
    }
}

void Tick100_Baseline(benchmark::State &state)
{
    static const QList<QUuid> ids = hundredTasks();
    static bool done = false;
    for (auto _ : state) {
        done = !done;
        for (const QUuid &id : ids) {
            // SQLite counts a row as changed even when the update writes the value it already had.
            // So the tasks that overviewData already marked done still count in the first round.
            if (!sides().baseline->setDone(id, done))
                state.SkipWithError("a tick failed");
        }
    }
}

void DeleteCompleted500_Project(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // clearRound is shared by both delete benchmarks, so each round of either one gets a fresh
        // list. Filling it is paused, so only the delete of its 500 done tasks is timed.
        const Data data = listToClear(sides().clearRound++);
        fillProjectSide({}, data.lists, data.tasks);
        state.ResumeTiming();
        if (!sides().project.tasksApplication.deleteCompletedTasks(data.lists.first().talId).result)
            state.SkipWithError("the delete failed");
    }
}

void DeleteCompleted500_Baseline(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Data data = listToClear(sides().clearRound++);
        fillBaselineSide(*sides().baseline, {}, data.lists, data.tasks);
        state.ResumeTiming();
        // The same delete on the baseline: one statement in one transaction.
        sides().baseline->deleteCompleted(data.lists.first().talId);
    }
}

// Each operation next to its baseline, so that the machine's load at the
// time weighs on both.
BENCHMARK(Overview_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(Overview_Baseline)->Unit(benchmark::kMillisecond);
// Fixed iteration counts make both sides do the same work: 200 inserts, 6 rounds of 100 ticks, and
// 10 lists cleared each.
BENCHMARK(NewTask_Project)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(NewTask_Baseline)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(Tick100_Project)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(Tick100_Baseline)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(DeleteCompleted500_Project)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DeleteCompleted500_Baseline)->Unit(benchmark::kMillisecond)->Iterations(10);

// Prints the runs as usual, then each operation's median as a ratio to its
// baseline's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Each run is printed as usual and then recorded under its function name. Iteration runs add
    // their time to a list, and a median aggregate, present when repetitions are asked for, is
    // kept by itself. Runs with an error are left out, so an operation that was skipped gets no
    // ratio.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // Adjusted times are in each benchmark's own unit, milliseconds for all of these, so
            // project and baseline figures can be divided directly.
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        // Called once all benchmarks have run. An operation is printed only when both of its sides
        // have a positive median.
        ConsoleReporter::Finalize();
        printf("\n%-20s %12s %12s %8s\n", "operation", "project ms", "baseline ms", "ratio");
        for (const char *operation : {"Overview", "NewTask", "Tick100", "DeleteCompleted500"}) {
            const double project = median(std::string(operation) + "_Project");
            const double baseline = median(std::string(operation) + "_Baseline");
            if (project > 0 && baseline > 0)
                printf("%-20s %12.3f %12.3f %8.2f\n", operation, project, baseline, project / baseline);
        }
    }

private:
    double median(const std::string &name)
    {
        // The library's median aggregate is used when there is one. Otherwise the recorded times
        // are sorted and the upper middle one is taken; with 4 times that is index 2, the third
        // smallest.
        if (const auto aggregate = m_medians.find(name); aggregate != m_medians.end())
            return aggregate->second;
        std::vector<double> times = m_times[name];
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    // Stores and their keys live in a folder of this run only.
    QTemporaryDir home;
    // Set before any store is made, which happens only once the first benchmark calls sides().
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with status 1 before any store is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // The ratio reporter replaces the default console reporter, so the ratio table follows the
    // usual output.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
