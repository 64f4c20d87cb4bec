/*
 * Keeps the day's task array and derives from it a flat row list for a QML list. rebuildRows lays
 * out the open tasks, the completed header and, when the group is open, the done tasks. It then
 * hands the old and new rows to applyKeyedRows with changedRoles, which matches them by
 * DailyTaskRow::key. setTasks and setCompletedExpanded are the only paths that rebuild. The
 * toggling and editing marks live in id sets outside the rows, so a rebuild keeps them.
 */
#include "DailyTaskSectionModel.h"

#include "TaskItem.h"
#include "TaskRowsModel.h"

#include <algorithm>

namespace tollis::app {

using tasks::DailyTaskEntity;

namespace {

// Only the two task-derived roles are compared; other task fields have no role, so changes to them
// raise nothing.
QList<int> changedRoles(const DailyTaskRow &before, const DailyTaskRow &after)
{
    QList<int> roles;
    if (before.task.dtaTitle != after.task.dtaTitle)
        roles << DailyTaskSectionModel::TitleRole;
    if (before.task.dtaIsDone != after.task.dtaIsDone)
        roles << DailyTaskSectionModel::IsDoneRole;
    return roles;
}

} // namespace

DailyTaskSectionModel::DailyTaskSectionModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int DailyTaskSectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DailyTaskSectionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DailyTaskRow &row = m_rows.at(index.row());
    const bool isTask = row.kind == DailyTaskRow::Kind::Task;
    switch (role) {
    case KindRole:
        return static_cast<int>(row.kind);
    case TaskIdRole:
        // Header rows give an empty string, as their task carries only a null id.
        return isTask ? uuidText(row.task.dtaId) : QString();
    case TitleRole:
        return row.task.dtaTitle;
    case IsDoneRole:
        return row.task.dtaIsDone;
    case IsTogglingRole:
        return isTask && m_toggling.contains(row.task.dtaId);
    case IsEditingTitleRole:
        return isTask && m_editing.contains(row.task.dtaId);
    default:
        return {};
    }
}

QHash<int, QByteArray> DailyTaskSectionModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {TaskIdRole, "taskId"},
        {TitleRole, "title"},
        {IsDoneRole, "isDone"},
        {IsTogglingRole, "isToggling"},
        {IsEditingTitleRole, "isEditingTitle"},
    };
}

void DailyTaskSectionModel::setTasks(QList<DailyTaskEntity> tasks)
{
    m_tasks = std::move(tasks);
    const int completed = static_cast<int>(std::count_if(m_tasks.cbegin(), m_tasks.cend(),
                                                         [](const DailyTaskEntity &task) { return task.dtaIsDone; }));
    // The group closes only when the done count rises while it is open: 2 done before and 3 now
    // closes it, while 3 then 2 leaves it as it was.
    const bool grew = completed > m_completedCount;
    m_completedCount = completed;
    if (grew && m_isCompletedExpanded) {
        m_isCompletedExpanded = false;
        Q_EMIT isCompletedExpandedChanged();
    }
    // Runs after the collapse above, so the rows already omit done tasks; tasksChanged follows so
    // the count and label bindings read the new values.
    rebuildRows();
    Q_EMIT tasksChanged();
}

std::optional<DailyTaskEntity> DailyTaskSectionModel::find(const QString &taskId) const
{
    const QUuid id = QUuid::fromString(taskId);
    // Text that QUuid cannot parse gives a null id, which returns nothing here.
    if (id.isNull())
        return std::nullopt;
    // Searches m_tasks rather than m_rows, so a done task hidden by the closed group is still
    // found.
    const auto found = std::find_if(m_tasks.cbegin(), m_tasks.cend(), [&](const DailyTaskEntity &task) { return task.dtaId == id; });
    return found == m_tasks.cend() ? std::nullopt : std::optional(*found);
}

QString DailyTaskSectionModel::title() const
{
    // Zero tasks takes the plural form too.
    return qtTrId(m_tasks.size() == 1 ? "daily-task-title-singular" : "daily-task-title-plural");
}

QString DailyTaskSectionModel::completedLabel() const
{
    //: %1 is the completed status, %2 the number of completed tasks.
    return qtTrId("daily-task-completed-group-label").arg(qtTrId("tasks-status-completed")).arg(m_completedCount);
}

void DailyTaskSectionModel::setCompletedExpanded(bool expanded)
{
    if (m_isCompletedExpanded == expanded)
        return;
    m_isCompletedExpanded = expanded;
    rebuildRows();
    Q_EMIT isCompletedExpandedChanged();
}

void DailyTaskSectionModel::setToggling(const QUuid &taskId, bool toggling)
{
    // A request that matches the current mark is dropped, so no dataChanged is sent for it.
    if (toggling == m_toggling.contains(taskId))
        return;
    if (toggling)
        m_toggling.insert(taskId);
    else
        m_toggling.remove(taskId);
    markChanged(taskId, IsTogglingRole);
}

void DailyTaskSectionModel::setEditingTitle(const QUuid &taskId, bool editing)
{
    if (editing == m_editing.contains(taskId))
        return;
    if (editing)
        m_editing.insert(taskId);
    else
        m_editing.remove(taskId);
    markChanged(taskId, IsEditingTitleRole);
}

void DailyTaskSectionModel::markChanged(const QUuid &taskId, int role)
{
    // A task without a row, such as a done task in the closed group, raises no signal, but its
    // mark stays in the set.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == DailyTaskRow::Kind::Task && m_rows.at(i).task.dtaId == taskId) {
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed, {role});
        }
    }
}

void DailyTaskSectionModel::rebuildRows()
{
    QList<DailyTaskRow> rows;
    // The extra slot is for the completed header.
    rows.reserve(m_tasks.size() + 1);
    for (const DailyTaskEntity &task : std::as_const(m_tasks)) {
        if (!task.dtaIsDone)
            rows.append({DailyTaskRow::Kind::Task, task});
    }
    // Example: A open, B done, C open gives rows A, C, header when closed, and A, C, header, B
    // when open; with no done task there is no header.
    if (m_completedCount > 0) {
        rows.append({DailyTaskRow::Kind::CompletedHeader, {.dtaId = QUuid()}});
        if (m_isCompletedExpanded) {
            for (const DailyTaskEntity &task : std::as_const(m_tasks)) {
                if (task.dtaIsDone)
                    rows.append({DailyTaskRow::Kind::Task, task});
            }
        }
    }
    applyKeyedRows(m_rows, std::move(rows), changedRoles);
}

} // namespace tollis::app
