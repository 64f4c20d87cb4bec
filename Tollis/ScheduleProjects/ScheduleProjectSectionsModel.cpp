/*
 * Holds one row per workspace entry, each pairing the entry with a header summary from
 * ScheduleProjectSectionHeader::of and with its open flag taken from the expanded set. update
 * rebuilds all rows, and applyKeyedRows then matches them by project id, using a lambda that names
 * the roles that differ. Writing the open flag does not touch the rows: setData hands the project
 * id and value to m_setExpanded, and a row changes only when the owner calls update with a new
 * set.
 */
#include "ScheduleProjectSectionsModel.h"

#include "TaskArray.h"
#include "TaskItem.h"

#include <algorithm>

namespace tollis::app {

using tasks::TaskEntity;

ScheduleProjectSectionHeader ScheduleProjectSectionHeader::of(const ProjectWithDefaultListEntity &entry)
{
    const int pending = static_cast<int>(
        std::count_if(entry.tasks.cbegin(), entry.tasks.cend(), [](const TaskEntity &task) { return !task.tasIsDone; }));
    // An empty list counts as not done: 3 tasks all done gives pending 0 and fully done, while 0
    // tasks gives pending 0 and not fully done.
    return {.pendingCount = pending, .isFullyDone = !entry.tasks.isEmpty() && pending == 0, .showsListName = entry.list.has_value()};
}

ScheduleProjectSectionsModel::ScheduleProjectSectionsModel(SetExpanded setExpanded, QObject *parent)
    : KeyedListModel(parent)
    , m_setExpanded(std::move(setExpanded))
{
}

int ScheduleProjectSectionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ScheduleProjectSectionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return uuidText(row.entry.project.prjId);
    case ProjectNameRole:
        return row.entry.project.prjName;
    case ListNameRole:
        return row.entry.list ? row.entry.list->talName : QString();
    case HasListRole:
        return row.entry.list.has_value();
    case PendingCountRole:
        return row.header.pendingCount;
    case IsFullyDoneRole:
        return row.header.isFullyDone;
    case ShowsListNameRole:
        return row.header.showsListName;
    case IsExpandedRole:
        return row.isExpanded;
    case TasksRole:
        // A fresh TaskArray is built from the entry's tasks on each read.
        return QVariant::fromValue(TaskArray(row.entry.tasks));
    default:
        return {};
    }
}

bool ScheduleProjectSectionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Any other role, or an index outside the rows, is refused.
    if (role != IsExpandedRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (m_setExpanded)
        m_setExpanded(m_rows.at(index.row()).key(), value.toBool());
    // Reports success even without a callback; the view sees the new value only after the owner's
    // next update.
    return true;
}

Qt::ItemFlags ScheduleProjectSectionsModel::flags(const QModelIndex &index) const
{
    // Every index passed is marked editable, though setData accepts only the open flag.
    return KeyedListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> ScheduleProjectSectionsModel::roleNames() const
{
    return {
        {ProjectIdRole, "projectId"},
        {ProjectNameRole, "projectName"},
        {ListNameRole, "listName"},
        {HasListRole, "hasList"},
        {PendingCountRole, "pendingCount"},
        {IsFullyDoneRole, "isFullyDone"},
        {ShowsListNameRole, "showsListName"},
        {IsExpandedRole, "isExpanded"},
        {TasksRole, "tasks"},
    };
}

void ScheduleProjectSectionsModel::update(const QList<ProjectWithDefaultListEntity> &workspace, const QSet<QUuid> &expanded)
{
    QList<Row> rows;
    rows.reserve(workspace.size());
    for (const ProjectWithDefaultListEntity &entry : workspace)
        rows.append({entry, ScheduleProjectSectionHeader::of(entry), expanded.contains(entry.project.prjId)});
    // Counted before the diff so that countChanged fires only when the number of rows changes, not
    // on a reorder or a field edit.
    const int before = count();
    applyKeyedRows(m_rows, std::move(rows), [](const Row &old, const Row &fresh) {
        QList<int> roles;
        if (old.entry.project.prjName != fresh.entry.project.prjName)
            roles << ProjectNameRole;
        // Presence is compared first; the id and name are read only when presence matched and old
        // has a list, so fresh has one too.
        const bool listChanged = old.entry.list.has_value() != fresh.entry.list.has_value()
            || (old.entry.list && (old.entry.list->talId != fresh.entry.list->talId || old.entry.list->talName != fresh.entry.list->talName));
        if (listChanged)
            roles << ListNameRole << HasListRole;
        if (old.header.pendingCount != fresh.header.pendingCount)
            roles << PendingCountRole;
        if (old.header.isFullyDone != fresh.header.isFullyDone)
            roles << IsFullyDoneRole;
        if (old.header.showsListName != fresh.header.showsListName)
            roles << ShowsListNameRole;
        if (old.isExpanded != fresh.isExpanded)
            roles << IsExpandedRole;
        // Tasks are compared in order on id, title, done state, Eisenhower tag and due date.
        // Differing lengths also count as a change, while other task fields are ignored.
        if (!std::equal(old.entry.tasks.cbegin(), old.entry.tasks.cend(), fresh.entry.tasks.cbegin(), fresh.entry.tasks.cend(),
                        [](const TaskEntity &a, const TaskEntity &b) {
                            return a.tasId == b.tasId && a.tasTitle == b.tasTitle && a.tasIsDone == b.tasIsDone
                                && a.tasEisenhowerTag == b.tasEisenhowerTag && a.tasDueDate == b.tasDueDate;
                        }))
            roles << TasksRole;
        return roles;
    });
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace tollis::app
