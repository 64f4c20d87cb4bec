/*
 * Keeps task lists in one encrypted store table. make builds the store's configuration through the
 * shared support. Each operation opens the store with withStrova and runs one shared pattern with
 * this table's SQL. readTaskList turns rows into entities through TaskListStrovaMapper, and
 * toStrovaModel turns entities into rows, so the column order in columns, readTaskList, the UPDATE
 * and the INSERT must stay in step.
 */
#include "TaskListsDatabase.h"

#include "TaskListStrovaMapper.h"
#include "TaskStoreSupport.h"

namespace tollis::tasks {

using namespace detail;

namespace {

// Built once on first call as a function-local static and shared by make, deleteTaskList and
// getOneTaskList. Its missing-record text is what those operations return as a domain failure.
const StoreKind &kind()
{
    static const StoreKind k{
        QStringLiteral("Tasks.TaskList"), QStringLiteral("TaskListStrovaModel"), QStringLiteral("talId"),
        QStringLiteral("The task list does not exist"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TaskListStrovaModel (talId BLOB PRIMARY KEY NOT NULL, prjId BLOB NOT NULL, "
                       "talName TEXT NOT NULL, talDescription TEXT NOT NULL, talIsDefault INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS TaskListStrovaModel_prjId ON TaskListStrovaModel (prjId)")};
    return k;
}

// The trailing space lets a WHERE clause be appended directly; readTaskList reads these columns by
// position, 0 to 4.
const QString columns =
    QStringLiteral("SELECT talId, prjId, talName, talDescription, talIsDefault FROM TaskListStrovaModel ");

std::optional<TaskListEntity> readTaskList(const StrovaStatement &row)
{
    const auto talId = readUuid(row, 0);
    const auto prjId = readUuid(row, 1);
    // A key that is not a 16-byte blob makes the whole row unreadable: getOneTaskList then fails
    // with a database failure, and getAllTaskLists skips the row.
    if (!talId || !prjId)
        return std::nullopt;
    // Any non-zero talIsDefault reads as true, so a stored 2 is also a default list.
    return TaskListStrovaMapper::toEntity({*talId, *prjId, row.columnText(2), row.columnText(3), row.columnInt64(4) != 0});
}

} // namespace

TaskListsDatabase::TaskListsDatabase(calendarproviders::StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity TaskListsDatabase::make()
{
    const auto made = makeStoreConfiguration(kind());
    if (!made.result)
        return made;
    // Dereferencing is backed by makeStoreConfiguration, which succeeds only when data holds a
    // configuration.
    return ResultEntity::success(TaskListsDatabase(*made.dataAs<StrovaConfiguration>()));
}

ResultEntity TaskListsDatabase::saveTaskList(const TaskListEntity &taskList) const
{
    const TaskListStrovaModel model = TaskListStrovaMapper::toStrovaModel(taskList);
    // ?1 is the key in both statements, so the same five values bind to whichever statement
    // saveRow runs.
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return saveRow(db,
                       QStringLiteral("UPDATE TaskListStrovaModel SET prjId = ?2, talName = ?3, talDescription = ?4, "
                                      "talIsDefault = ?5 WHERE talId = ?1"),
                       QStringLiteral("INSERT INTO TaskListStrovaModel (talId, prjId, talName, talDescription, talIsDefault) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {uuidValue(model.talId), uuidValue(model.prjId), model.talName, model.talDescription,
                        qint64(model.talIsDefault)});
    });
}

ResultEntity TaskListsDatabase::deleteTaskList(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // When no row is deleted, changeById returns this store's missing-record text as a domain
        // failure rather than a database failure.
        return changeById(db, kind(), QStringLiteral("DELETE FROM TaskListStrovaModel WHERE talId = ?1"), {uuidValue(id)});
    });
}

ResultEntity TaskListsDatabase::getOneTaskList(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return getById<TaskListEntity>(db, kind(), columns + QStringLiteral("WHERE talId = ?1"), id, readTaskList);
    });
}

ResultEntity TaskListsDatabase::getAllTaskLists(const QUuid &prjId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // ORDER BY rowid returns the project's lists in insertion order; the prjId index serves
        // this filter.
        return listByFilter<TaskListEntity>(db, columns + QStringLiteral("WHERE prjId = ?1 ORDER BY rowid"), {uuidValue(prjId)},
                                            readTaskList);
    });
}

} // namespace tollis::tasks
