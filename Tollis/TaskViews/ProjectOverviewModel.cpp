/*
 * Implements the overview model. setLists turns the lists and the set of open identities into
 * sections and passes them to applyKeyedRows, which removes, inserts and moves rows by list
 * identity and asks changedRoles which roles to announce for each row that stays. data reads every
 * role off the stored sections, and the count of open tasks is worked out on each read rather than
 * stored.
 */
#include "ProjectOverviewModel.h"

#include "TaskArray.h"
#include "TaskItem.h"
#include "TaskRowsModel.h"

#include <QLoggingCategory>

#include <algorithm>

namespace tollis::app {

namespace {

Q_LOGGING_CATEGORY(lcOverview, "tollis.taskviews.overview")

bool sameTasks(const QList<tasks::TaskEntity> &a, const QList<tasks::TaskEntity> &b)
{
    // Compares only these fields, pairwise in order; lists of different length are never equal,
    // and tasks that differ in any other field count as the same, so they raise no TasksRole
    // change.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.tasId == y.tasId && x.prjId == y.prjId && x.talId == y.talId && x.tasTitle == y.tasTitle
            && x.tasIsDone == y.tasIsDone && x.tasDueDate == y.tasDueDate && x.tasEisenhowerTag == y.tasEisenhowerTag;
    });
}

// Gives the roles a refreshed section must announce; an empty result lets applyKeyedRows replace
// the row without dataChanged.
QList<int> changedRoles(const ProjectOverviewSection &before, const ProjectOverviewSection &after)
{
    QList<int> roles;
    if (before.item.taskList.talName != after.item.taskList.talName)
        roles << ProjectOverviewModel::NameRole;
    if (before.item.taskList.talIsDefault != after.item.taskList.talIsDefault)
        roles << ProjectOverviewModel::IsDefaultRole;
    if (!sameTasks(before.item.tasks, after.item.tasks)) {
        roles << ProjectOverviewModel::TasksRole;
        // The open count can only move when the tasks differ. For example, ticking one of three
        // open tasks changes tasIsDone, so TasksRole is reported, and the count goes from 3 to 2,
        // so PendingCountRole is reported too.
        if (pendingCount(before.item.tasks) != pendingCount(after.item.tasks))
            roles << ProjectOverviewModel::PendingCountRole;
    }
    // Openness comes from the expandedIds of each setLists call, so collapsing a section alone
    // also reaches the view as a role change.
    if (before.isExpanded != after.isExpanded)
        roles << ProjectOverviewModel::IsExpandedRole;
    return roles;
}

} // namespace

int pendingCount(const QList<tasks::TaskEntity> &tasks)
{
    return static_cast<int>(std::count_if(tasks.cbegin(), tasks.cend(), [](const auto &task) { return !task.tasIsDone; }));
}

ProjectOverviewModel::ProjectOverviewModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int ProjectOverviewModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_sections.size());
}

QVariant ProjectOverviewModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range or foreign indexes give an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectOverviewSection &section = m_sections.at(index.row());
    switch (role) {
    case ListIdRole:
        return uuidText(section.item.id());
    case NameRole:
        return singleLine(section.item.taskList.talName);
    case IsDefaultRole:
        return section.item.taskList.talIsDefault;
    case PendingCountRole:
        return pendingCount(section.item.tasks);
    case TasksRole:
        return QVariant::fromValue(TaskArray(section.item.tasks));
    case IsExpandedRole:
        return section.isExpanded;
    default:
        // Built-in roles such as display stay silent; only an unknown role at or above
        // Qt::UserRole is logged, with an empty name when roleNames() lacks it.
        if (role >= Qt::UserRole)
            qCWarning(lcOverview) << "no role" << role << roleNames().value(role);
        return {};
    }
}

QHash<int, QByteArray> ProjectOverviewModel::roleNames() const
{
    return {
        {ListIdRole, "listId"},
        {NameRole, "name"},
        {IsDefaultRole, "isDefault"},
        {PendingCountRole, "pendingCount"},
        {TasksRole, "tasks"},
        {IsExpandedRole, "isExpanded"},
    };
}

void ProjectOverviewModel::setLists(const QList<TaskListWithTasksEntity> &lists, const QSet<QUuid> &expandedIds)
{
    QList<ProjectOverviewSection> sections;
    sections.reserve(lists.size());
    for (const TaskListWithTasksEntity &item : lists)
        sections.append({item, expandedIds.contains(item.id())});
    const qsizetype before = m_sections.size();
    // A list identity that appears twice keeps its first section.
    applyKeyedRows(m_sections, std::move(sections), changedRoles);
    // Moves and content changes keep the size, so countChanged fires only when sections were added
    // or removed.
    if (m_sections.size() != before)
        Q_EMIT countChanged();
}

} // namespace tollis::app
