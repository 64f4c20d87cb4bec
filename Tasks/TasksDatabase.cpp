/*
 * Keeps tasks in one encrypted store table through the shared support. make builds the
 * configuration, and each operation opens the store with withStrova and runs one shared pattern
 * with this table's SQL. Whole tasks pass through TaskStrovaMapper in both directions. The
 * done-state and due-date changes update one column by key without reading the task first. Column
 * positions in columns, readTask, the UPDATE and the INSERT must agree.
 */
#include "TasksDatabase.h"

#include "TaskStoreSupport.h"
#include "TaskStrovaMapper.h"

namespace tollis::tasks {

using namespace detail;

namespace {

// Built once and shared; the talId index serves the filters of getAllTasks and
// deleteCompletedTasks.
const StoreKind &kind()
{
    static const StoreKind k{
        QStringLiteral("Tasks.Tasks"), QStringLiteral("TaskStrovaModel"), QStringLiteral("tasId"),
        QStringLiteral("The task does not exist"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TaskStrovaModel (tasId BLOB PRIMARY KEY NOT NULL, prjId BLOB NOT NULL, "
                       "talId BLOB NOT NULL, tasTitle TEXT NOT NULL, tasIsDone INTEGER NOT NULL, tasDueDate INTEGER, "
                       "tasEisenhowerTag TEXT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS TaskStrovaModel_talId ON TaskStrovaModel (talId)")};
    return k;
}

// The trailing space lets a WHERE clause follow directly; readTask reads these columns by
// position, 0 to 6.
const QString columns = QStringLiteral(
    "SELECT tasId, prjId, talId, tasTitle, tasIsDone, tasDueDate, tasEisenhowerTag FROM TaskStrovaModel ");

std::optional<TaskEntity> readTask(const StrovaStatement &row)
{
    const auto tasId = readUuid(row, 0);
    const auto prjId = readUuid(row, 1);
    const auto talId = readUuid(row, 2);
    // Column 5 may be NULL for no due date; only a non-integer or an out-of-range value breaks the
    // row.
    const auto dueDate = readOptionalInstant(row, 5);
    // Only a broken key or due date makes the row unreadable, so getOneTask fails and getAllTasks
    // skips it; the title, done flag and tag are not checked.
    if (!tasId || !prjId || !talId || !dueDate)
        return std::nullopt;
    // Any non-zero tasIsDone reads as done, so both 1 and 2 mean a closed task.
    return TaskStrovaMapper::toEntity(
        {*tasId, *prjId, *talId, row.columnText(3), row.columnInt64(4) != 0, *dueDate, row.columnOptionalText(6)});
}

} // namespace

TasksDatabase::TasksDatabase(calendarproviders::StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity TasksDatabase::make()
{
    const auto made = makeStoreConfiguration(kind());
    if (!made.result)
        return made;
    // Dereferencing is backed by makeStoreConfiguration, which succeeds only when data holds a
    // configuration.
    return ResultEntity::success(TasksDatabase(*made.dataAs<StrovaConfiguration>()));
}

ResultEntity TasksDatabase::saveTask(const TaskEntity &task) const
{
    const TaskStrovaModel model = TaskStrovaMapper::toStrovaModel(task);
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // The seven values bind by number, with ?1 as the key, to whichever statement saveRow
        // runs.
        return saveRow(db,
                       QStringLiteral("UPDATE TaskStrovaModel SET prjId = ?2, talId = ?3, tasTitle = ?4, tasIsDone = ?5, "
                                      "tasDueDate = ?6, tasEisenhowerTag = ?7 WHERE tasId = ?1"),
                       QStringLiteral("INSERT INTO TaskStrovaModel (tasId, prjId, talId, tasTitle, tasIsDone, tasDueDate, "
                                      "tasEisenhowerTag) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                       {uuidValue(model.tasId), uuidValue(model.prjId), uuidValue(model.talId), model.tasTitle,
                        qint64(model.tasIsDone), instantValue(model.tasDueDate), optionalTextValue(model.tasEisenhowerTag)});
    });
}

ResultEntity TasksDatabase::deleteTask(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // An id with no row gives the missing-task text as a domain failure.
        return changeById(db, kind(), QStringLiteral("DELETE FROM TaskStrovaModel WHERE tasId = ?1"), {uuidValue(id)});
    });
}

ResultEntity TasksDatabase::deleteCompletedTasks(const QUuid &talId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // A list with no done tasks deletes nothing and still succeeds, since deleteByFilter
        // counts no changes. tasIsDone = 1 matches what saveTask and setTaskIsDone write for true.
        return deleteByFilter(db, QStringLiteral("DELETE FROM TaskStrovaModel WHERE talId = ?1 AND tasIsDone = 1"),
                              {uuidValue(talId)});
    });
}

ResultEntity TasksDatabase::getOneTask(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return getById<TaskEntity>(db, kind(), columns + QStringLiteral("WHERE tasId = ?1"), id, readTask);
    });
}

ResultEntity TasksDatabase::getAllTasks(const QUuid &talId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // ORDER BY rowid returns the list's tasks in insertion order, open and done mixed.
        return listByFilter<TaskEntity>(db, columns + QStringLiteral("WHERE talId = ?1 ORDER BY rowid"), {uuidValue(talId)},
                                        readTask);
    });
}

ResultEntity TasksDatabase::setTaskIsDone(const QUuid &id, bool isDone) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // The flag is written as 0 or 1, so deleteCompletedTasks finds the tasks closed here; an
        // unknown id gives the missing-task domain failure.
        return changeById(db, kind(), QStringLiteral("UPDATE TaskStrovaModel SET tasIsDone = ?2 WHERE tasId = ?1"),
                          {uuidValue(id), qint64(isDone)});
    });
}

ResultEntity TasksDatabase::setTaskDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // No date, or an invalid one, writes NULL and so clears the due date; an unknown id gives
        // the missing-task domain failure.
        return changeById(db, kind(), QStringLiteral("UPDATE TaskStrovaModel SET tasDueDate = ?2 WHERE tasId = ?1"),
                          {uuidValue(id), instantValue(dueDate)});
    });
}

} // namespace tollis::tasks
