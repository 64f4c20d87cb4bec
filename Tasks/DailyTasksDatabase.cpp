/*
 * Keeps daily tasks in one table of a Strova store. make() opens the store from the kind
 * description and wraps its configuration, and each operation runs its statements through
 * withStrova on it. Entities become rows through the mapper, with the done flag stored as 0 or 1.
 * readDailyTask turns rows back into entities and yields nothing for a row it cannot decode. The
 * done state changes through its own single-column update, separate from the full save.
 */
#include "DailyTasksDatabase.h"

#include "DailyTaskStrovaMapper.h"
#include "TaskStoreSupport.h"

namespace tollis::tasks {

using namespace detail;

namespace {

const StoreKind &kind()
{
    // Built once on first use, with the service name, table, key column, not-found message and
    // create statements. The (dtaUserId, dtaDate) index matches the filter of getAllDailyTasks,
    // and its leading column serves hasAnyDailyTasks.
    static const StoreKind k{
        QStringLiteral("Tasks.DailyTask"), QStringLiteral("DailyTaskStrovaModel"), QStringLiteral("dtaId"),
        QStringLiteral("The daily task does not exist"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS DailyTaskStrovaModel (dtaId BLOB PRIMARY KEY NOT NULL, dtaUserId BLOB NOT NULL, "
                       "dtaDate INTEGER, dtaTitle TEXT NOT NULL, dtaIsDone INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS DailyTaskStrovaModel_dtaUserId_dtaDate ON DailyTaskStrovaModel (dtaUserId, dtaDate)")};
    return k;
}

const QString columns = QStringLiteral(
    "SELECT dtaId, dtaUserId, dtaDate, dtaTitle, dtaIsDone FROM DailyTaskStrovaModel ");

std::optional<DailyTaskEntity> readDailyTask(const StrovaStatement &row)
{
    const auto dtaId = readUuid(row, 0);
    const auto dtaUserId = readUuid(row, 1);
    const auto date = readOptionalInstant(row, 2);
    if (!dtaId || !dtaUserId || !date)
        return std::nullopt;
    return DailyTaskStrovaMapper::toEntity(
        {*dtaId, *dtaUserId, date->value_or(QDateTime()), row.columnText(3), row.columnInt64(4) != 0});
}

} // namespace

DailyTasksDatabase::DailyTasksDatabase(calendarproviders::StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity DailyTasksDatabase::make()
{
    const auto made = makeStoreConfiguration(kind());
    if (!made.result)
        return made;
    // This is the only way to get a store, since the constructor is private; on failure, make's
    // result is passed back untouched.
    return ResultEntity::success(DailyTasksDatabase(*made.dataAs<StrovaConfiguration>()));
}

ResultEntity DailyTasksDatabase::saveDailyTask(const DailyTaskEntity &dailyTask) const
{
    const DailyTaskStrovaModel model = DailyTaskStrovaMapper::toStrovaModel(dailyTask);
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return saveRow(db,
                       QStringLiteral("UPDATE DailyTaskStrovaModel SET dtaUserId = ?2, dtaDate = ?3, dtaTitle = ?4, "
                                      "dtaIsDone = ?5 WHERE dtaId = ?1"),
                       QStringLiteral("INSERT INTO DailyTaskStrovaModel (dtaId, dtaUserId, dtaDate, dtaTitle, dtaIsDone) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {uuidValue(model.dtaId), uuidValue(model.dtaUserId), instantValue(model.dtaDate), model.dtaTitle,
                        qint64(model.dtaIsDone)});
    });
}

ResultEntity DailyTasksDatabase::deleteDailyTask(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return changeById(db, kind(), QStringLiteral("DELETE FROM DailyTaskStrovaModel WHERE dtaId = ?1"), {uuidValue(id)});
    });
}

ResultEntity DailyTasksDatabase::getOneDailyTask(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return getById<DailyTaskEntity>(db, kind(), columns + QStringLiteral("WHERE dtaId = ?1"), id, readDailyTask);
    });
}

ResultEntity DailyTasksDatabase::getAllDailyTasks(const QUuid &userId, const QDateTime &date) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // Dates are compared as whole instants, so a task saved at the day's start is not found by
        // any other instant of that same day.
        return listByFilter<DailyTaskEntity>(db, columns + QStringLiteral("WHERE dtaUserId = ?1 AND dtaDate = ?2 ORDER BY rowid"),
                                             {uuidValue(userId), instantValue(date)}, readDailyTask);
    });
}

ResultEntity DailyTasksDatabase::hasAnyDailyTasks(const QUuid &userId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        StrovaStatement select = db.prepare(QStringLiteral("SELECT 1 FROM DailyTaskStrovaModel WHERE dtaUserId = ?1 LIMIT 1"));
        select.bindBlob(1, uuidValue(userId));
        const auto step = select.step();
        // Error becomes a database failure. Otherwise, a Row means a match exists, and any other
        // step result, such as Done with no row, gives false.
        if (step == StrovaStatement::Error)
            return ResultEntity::databaseFailure(select.error().description);
        return ResultEntity::success(step == StrovaStatement::Row);
    });
}

ResultEntity DailyTasksDatabase::setDailyTaskIsDone(const QUuid &id, bool isDone) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // Only dtaIsDone is written; the title, date and owner stay as stored.
        return changeById(db, kind(), QStringLiteral("UPDATE DailyTaskStrovaModel SET dtaIsDone = ?2 WHERE dtaId = ?1"),
                          {uuidValue(id), qint64(isDone)});
    });
}

} // namespace tollis::tasks
