/*
 * Serves task rows to QML under named roles and applies each new row list as keyed changes through
 * applyKeyedRows, so rows keep their identity across updates. changedRoles tells the keyed update
 * which roles of a kept row to refresh. The toggling set lives beside the rows: the isToggling
 * role reads it, and setToggling refreshes only that role.
 */
#include "TaskRowsModel.h"

#include "TaskItem.h"

#include <QLoggingCategory>

namespace tollis::app {

namespace {

Q_LOGGING_CATEGORY(lcTaskRows, "tollis.taskviews.rows")

QList<int> changedRoles(const TaskRow &before, const TaskRow &after)
{
    QList<int> roles;
    // Both title roles come from the same field, so a title change refreshes both.
    if (before.task.tasTitle != after.task.tasTitle)
        roles << TaskRowsModel::TitleRole << TaskRowsModel::FullTitleRole;
    // Only the fields that roles show are compared; a change to any other task field brings no
    // dataChanged.
    if (before.task.tasIsDone != after.task.tasIsDone)
        roles << TaskRowsModel::IsDoneRole;
    if (before.task.tasEisenhowerTag != after.task.tasEisenhowerTag)
        roles << TaskRowsModel::QuadrantRole;
    return roles;
}

} // namespace

QString singleLine(const QString &text)
{
    QString line = text;
    for (QChar &character : line) {
        const char16_t code = character.unicode();
        // Covers LF, CR, vertical tab, form feed, NEL and the Unicode line and paragraph
        // separators. Each becomes one space, so the length stays the same: "a\r\nb" becomes "a"
        // followed by two spaces and then "b".
        if (code == u'\n' || code == u'\r' || code == u'\v' || code == u'\f' || code == 0x85 || code == 0x2028
            || code == 0x2029)
            character = QLatin1Char(' ');
    }
    return line;
}

TaskRowsModel::TaskRowsModel(QObject *parent)
    : KeyedListModel(parent)
{
}

int TaskRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TaskRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return static_cast<int>(row.kind);
    case TaskIdRole:
        // Header rows carry a placeholder task, so only task rows report an identifier.
        return row.kind == TaskRow::Kind::Task ? uuidText(row.task.tasId) : QString();
    case TitleRole:
        return singleLine(row.task.tasTitle);
    case FullTitleRole:
        return row.task.tasTitle;
    case IsDoneRole:
        return row.task.tasIsDone;
    case QuadrantRole:
        return static_cast<int>(EisenhowerTagDisplay::quadrant(row.task.tasEisenhowerTag));
    case IsTogglingRole:
        return row.kind == TaskRow::Kind::Task && m_toggling.contains(row.task.tasId);
    default:
        // Views and model checkers ask for Qt's own roles too; only a role
        // of ours that is missing here is a fault.
        if (role >= Qt::UserRole)
            qCWarning(lcTaskRows) << "no role" << role << roleNames().value(role);
        return {};
    }
}

QHash<int, QByteArray> TaskRowsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {TaskIdRole, "taskId"},
        {TitleRole, "title"},
        {FullTitleRole, "fullTitle"},
        {IsDoneRole, "isDone"},
        {QuadrantRole, "quadrant"},
        {IsTogglingRole, "isToggling"},
    };
}

void TaskRowsModel::setRows(QList<TaskRow> rows)
{
    const qsizetype before = m_rows.size();
    applyKeyedRows(m_rows, std::move(rows), changedRoles);
    // count is notified only when the number of rows changes, not on in-place edits or moves.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

void TaskRowsModel::setToggling(const QUuid &taskId, bool toggling)
{
    // A repeated mark or unmark changes nothing and emits nothing.
    if (toggling == m_toggling.contains(taskId))
        return;
    if (toggling)
        m_toggling.insert(taskId);
    else
        m_toggling.remove(taskId);
    // With no matching row no signal goes out, but the set still holds the mark, so a row that
    // arrives later shows the spinner.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == TaskRow::Kind::Task && m_rows.at(i).task.tasId == taskId) {
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed, {IsTogglingRole});
        }
    }
}

} // namespace tollis::app
