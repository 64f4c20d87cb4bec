/*
 * Keeps projects in the encrypted projects store: each operation maps between ProjectEntity and
 * the row form, builds SQL with numbered parameters and runs it through withStrova on the
 * configuration that make produced. The StoreKind from kind() carries the service name, table, key
 * column, not-found message and schema, and is shared by the keyed helpers.
 */
#include "ProjectsDatabase.h"

#include "ProjectStrovaMapper.h"
#include "TaskStoreSupport.h"

namespace tollis::tasks {

using namespace detail;

namespace {

const StoreKind &kind()
{
    // Built on the first call and kept afterwards; the index on prjUserId serves the owner filter
    // of getAllProjects.
    static const StoreKind k{
        QStringLiteral("Tasks.Projects"), QStringLiteral("ProjectStrovaModel"), QStringLiteral("prjId"),
        QStringLiteral("The project does not exist"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ProjectStrovaModel (prjId BLOB PRIMARY KEY NOT NULL, prjUserId BLOB NOT NULL, "
                       "prjName TEXT NOT NULL, prjDescription TEXT NOT NULL, prjShowEveryDay INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ProjectStrovaModel_prjUserId ON ProjectStrovaModel (prjUserId)")};
    return k;
}

// The column order here fixes the indexes readProject reads, 0 to 4; the trailing space lets a
// clause be appended, as in columns + "WHERE prjId = ?1".
const QString columns =
    QStringLiteral("SELECT prjId, prjUserId, prjName, prjDescription, prjShowEveryDay FROM ProjectStrovaModel ");

std::optional<ProjectEntity> readProject(const StrovaStatement &row)
{
    const auto prjId = readUuid(row, 0);
    const auto prjUserId = readUuid(row, 1);
    // A row whose identifier or owner does not read as a UUID yields no entity.
    if (!prjId || !prjUserId)
        return std::nullopt;
    // prjShowEveryDay is stored as an integer: 0 reads as false, any other value as true.
    return ProjectStrovaMapper::toEntity({*prjId, *prjUserId, row.columnText(2), row.columnText(3), row.columnInt64(4) != 0});
}

} // namespace

ProjectsDatabase::ProjectsDatabase(calendarproviders::StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity ProjectsDatabase::make()
{
    // A failed configuration is returned as it is; on success the data is a ProjectsDatabase.
    const auto made = makeStoreConfiguration(kind());
    if (!made.result)
        return made;
    return ResultEntity::success(ProjectsDatabase(*made.dataAs<StrovaConfiguration>()));
}

ResultEntity ProjectsDatabase::saveProject(const ProjectEntity &project) const
{
    const ProjectStrovaModel model = ProjectStrovaMapper::toStrovaModel(project);
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // Both statements bind the same five values: ?1 is prjId, ?2 the owner, ?3 and ?4 the
        // texts, ?5 the flag as 0 or 1.
        return saveRow(db,
                       QStringLiteral("UPDATE ProjectStrovaModel SET prjUserId = ?2, prjName = ?3, prjDescription = ?4, "
                                      "prjShowEveryDay = ?5 WHERE prjId = ?1"),
                       QStringLiteral("INSERT INTO ProjectStrovaModel (prjId, prjUserId, prjName, prjDescription, prjShowEveryDay) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {uuidValue(model.prjId), uuidValue(model.prjUserId), model.prjName, model.prjDescription,
                        qint64(model.prjShowEveryDay)});
    });
}

ResultEntity ProjectsDatabase::deleteProject(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return changeById(db, kind(), QStringLiteral("DELETE FROM ProjectStrovaModel WHERE prjId = ?1"), {uuidValue(id)});
    });
}

ResultEntity ProjectsDatabase::getOneProject(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return getById<ProjectEntity>(db, kind(), columns + QStringLiteral("WHERE prjId = ?1"), id, readProject);
    });
}

ResultEntity ProjectsDatabase::getAllProjects(const QUuid &userId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // Filters by owner and orders by rowid; a user with no projects gives an empty list.
        return listByFilter<ProjectEntity>(db, columns + QStringLiteral("WHERE prjUserId = ?1 ORDER BY rowid"),
                                           {uuidValue(userId)}, readProject);
    });
}

} // namespace tollis::tasks
