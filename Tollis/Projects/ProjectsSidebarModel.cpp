/*
 * Fills the two levels of the projects sidebar: a flat model of project sections, each owning a
 * child model of its list rows. Both levels update in place through applyKeyedRows, with a
 * function that reports which roles of a matched row differ. update() builds the wanted section
 * rows from the workspace and marks, and reuses each section's child model by project id. It then
 * sets that child's rows, applies the keyed rows to the sections, and schedules deletion of every
 * child model that no row holds any more. data() serves each role from the row and warns under the
 * tollis.projects.sidebar category on a role it does not know.
 */
#include "ProjectsSidebarModel.h"

#include "ProjectItem.h"
#include "TaskListItem.h"

#include <QHash>
#include <QLoggingCategory>

namespace tollis::app {

namespace {

Q_LOGGING_CATEGORY(lcSidebar, "tollis.projects.sidebar")

QList<int> changedListRoles(const TaskListSidebarRow &before, const TaskListSidebarRow &after)
{
    // The ids are not compared because they are the key; only the displayed fields and the marks
    // are.
    QList<int> roles;
    if (before.list.talName != after.list.talName)
        roles << TaskListsSidebarModel::NameRole;
    if (before.list.talIsDefault != after.list.talIsDefault)
        roles << TaskListsSidebarModel::IsDefaultRole;
    if (before.isSelected != after.isSelected)
        roles << TaskListsSidebarModel::IsSelectedRole;
    if (before.isDeleting != after.isDeleting)
        roles << TaskListsSidebarModel::IsDeletingRole;
    // ListRole goes out whenever another role changed, or when only the description or project id
    // changed, because its TaskListItem carries the whole record. For example, a changed
    // talDescription alone gives just [ListRole].
    if (!roles.isEmpty() || before.list.talDescription != after.list.talDescription || before.list.prjId != after.list.prjId)
        roles << TaskListsSidebarModel::ListRole;
    return roles;
}

QList<int> changedProjectRoles(const ProjectSidebarRow &before, const ProjectSidebarRow &after)
{
    const tasks::ProjectEntity &a = before.entry.project;
    const tasks::ProjectEntity &b = after.entry.project;
    QList<int> roles;
    if (a.prjName != b.prjName)
        roles << ProjectsSidebarModel::NameRole;
    if (a.prjShowEveryDay != b.prjShowEveryDay)
        roles << ProjectsSidebarModel::ShowEveryDayRole;
    // ProjectRole follows any field of the project record other than its id. Expansion, selection
    // and deletion marks do not add it.
    if (a.prjName != b.prjName || a.prjShowEveryDay != b.prjShowEveryDay || a.prjDescription != b.prjDescription
        || a.prjUserId != b.prjUserId)
        roles << ProjectsSidebarModel::ProjectRole;
    // Only a flip between no lists and some lists counts here. Going from 2 lists to 3 adds
    // nothing, because the section's child model handles its own rows.
    if (before.entry.lists.isEmpty() != after.entry.lists.isEmpty())
        roles << ProjectsSidebarModel::HasListsRole;
    if (before.isExpanded != after.isExpanded)
        roles << ProjectsSidebarModel::IsExpandedRole;
    if (before.isSelected != after.isSelected)
        roles << ProjectsSidebarModel::IsSelectedRole;
    if (before.isDeleting != after.isDeleting)
        roles << ProjectsSidebarModel::IsDeletingRole;
    return roles;
}

} // namespace

// ---- lists of one section

TaskListsSidebarModel::TaskListsSidebarModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int TaskListsSidebarModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TaskListsSidebarModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes are rejected here, so m_rows.at below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskListSidebarRow &row = m_rows.at(index.row());
    switch (role) {
    case ListIdRole:
        return uuidText(row.list.talId);
    case ListRole:
        return QVariant::fromValue(TaskListItem(row.list));
    case NameRole:
        return row.list.talName;
    case IsDefaultRole:
        return row.list.talIsDefault;
    case IsSelectedRole:
        return row.isSelected;
    case IsDeletingRole:
        return row.isDeleting;
    default:
        // An unknown role gives an empty QVariant, and the warning names the role if roleNames has
        // it.
        qCWarning(lcSidebar) << "no list role" << role << roleNames().value(role);
        return {};
    }
}

QHash<int, QByteArray> TaskListsSidebarModel::roleNames() const
{
    return {
        {ListIdRole, "listId"},
        {ListRole, "list"},
        {NameRole, "name"},
        {IsDefaultRole, "isDefault"},
        {IsSelectedRole, "isSelected"},
        {IsDeletingRole, "isDeleting"},
    };
}

void TaskListsSidebarModel::setRows(QList<TaskListSidebarRow> rows)
{
    // The new rows are matched against the current ones by key(), with changedListRoles deciding
    // which roles of a matched row to signal.
    applyKeyedRows(m_rows, std::move(rows), changedListRoles);
}

// ---- sections

ProjectsSidebarModel::ProjectsSidebarModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int ProjectsSidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ProjectsSidebarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectSidebarRow &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return uuidText(row.entry.id());
    case ProjectRole:
        return QVariant::fromValue(ProjectItem(row.entry.project));
    case NameRole:
        return row.entry.project.prjName;
    case ShowEveryDayRole:
        return row.entry.project.prjShowEveryDay;
    case HasListsRole:
        return !row.entry.lists.isEmpty();
    case IsExpandedRole:
        return row.isExpanded;
    case IsSelectedRole:
        return row.isSelected;
    case IsDeletingRole:
        return row.isDeleting;
    case ListsRole:
        // The child model goes out as a pointer; the section view binds its list rows to it.
        return QVariant::fromValue(row.lists);
    default:
        qCWarning(lcSidebar) << "no project role" << role << roleNames().value(role);
        return {};
    }
}

QHash<int, QByteArray> ProjectsSidebarModel::roleNames() const
{
    return {
        {ProjectIdRole, "projectId"},
        {ProjectRole, "project"},
        {NameRole, "name"},
        {ShowEveryDayRole, "showEveryDay"},
        {HasListsRole, "hasLists"},
        {IsExpandedRole, "isExpanded"},
        {IsSelectedRole, "isSelected"},
        {IsDeletingRole, "isDeleting"},
        {ListsRole, "lists"},
    };
}

void ProjectsSidebarModel::update(const QList<ProjectWithListsEntity> &workspace, const ProjectsSidebarMarks &marks)
{
    // Sections that stay keep their list model; new ones get one.
    QHash<QUuid, TaskListsSidebarModel *> kept;
    // Each current section's child model is recorded by project id, so a section that stays can
    // reuse it.
    for (const ProjectSidebarRow &row : std::as_const(m_rows))
        kept.insert(row.key(), row.lists);

    QList<ProjectSidebarRow> target;
    target.reserve(workspace.size());
    QSet<TaskListsSidebarModel *> used;
    for (const ProjectWithListsEntity &entry : workspace) {
        const QUuid id = entry.id();
        // For example, with a list selected, no section is selected, even if selectedProjectId
        // equals this id.
        ProjectSidebarRow row{.entry = entry,
                              .isExpanded = marks.expandedProjectIds.contains(id),
                              .isSelected = !marks.selectedListId && marks.selectedProjectId == id,
                              .isDeleting = marks.deletingProjectId == id,
                              .lists = kept.value(id)};
        // A project listed twice keeps its first section (as the keyed
        // update does), so the two share nothing.
        if (!row.lists || used.contains(row.lists))
            row.lists = new TaskListsSidebarModel(this);
        used.insert(row.lists);
        QList<TaskListSidebarRow> listRows;
        listRows.reserve(entry.lists.size());
        for (const tasks::TaskListEntity &list : entry.lists)
            listRows.append({list, marks.selectedListId == list.talId, marks.deletingListId == list.talId});
        // The child's rows are set before the sections apply, so a kept section's list model is
        // already current when its own roles are signalled.
        row.lists->setRows(std::move(listRows));
        target.append(std::move(row));
    }

    const qsizetype before = m_rows.size();
    // applyKeyedRows uses changedProjectRoles to choose the roles it signals for a matched
    // section.
    applyKeyedRows(m_rows, std::move(target), changedProjectRoles);

    // List models of sections that left (or of a second copy of a project)
    // go once the views let go of them.
    QSet<TaskListsSidebarModel *> live;
    // These are the models still held by a row after the keyed update.
    for (const ProjectSidebarRow &row : std::as_const(m_rows))
        live.insert(row.lists);
    // Every model held before the update joins the candidates, together with the fresh ones in
    // used. Models of departed sections, and fresh ones for a duplicate the update dropped, are
    // then deleted.
    for (TaskListsSidebarModel *lists : std::as_const(kept))
        used.insert(lists);
    for (TaskListsSidebarModel *lists : std::as_const(used)) {
        // deleteLater leaves the pointer valid until control returns to the event loop.
        if (!live.contains(lists))
            lists->deleteLater();
    }
    // Only a change of size signals. Swapping one project for another keeps the count and emits
    // nothing.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

} // namespace tollis::app
