#pragma once

#include "KeyedListModel.h"

#include <DailyTaskEntity.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// One row of the daily checklist: a daily task, or the header of the
// completed group.
struct DailyTaskRow
{
    enum class Kind { Task, CompletedHeader };

    Kind kind = Kind::Task;
    tasks::DailyTaskEntity task{.dtaId = QUuid()};

    [[nodiscard]] std::pair<int, QUuid> key() const
    {
        return {static_cast<int>(kind), kind == Kind::Task ? task.dtaId : QUuid()};
    }
};

// The selected day's daily tasks as the section shows them: the open tasks
// in the order given, then (when any is done) the completed group's header,
// then the done tasks while the group is open. Also the row state a view
// would lose when its row is rebuilt: which tasks have a done change in
// flight and which title is being edited, both by task id, and whether the
// completed group is open. That group closes whenever a new array holds
// more done tasks than the one before; only the user opens it.
class DailyTaskSectionModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the schedule's projects pane")
    // The section's title: singular for exactly one task, else plural.
    Q_PROPERTY(QString title READ title NOTIFY tasksChanged)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY tasksChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY tasksChanged)
    // "Completed · n".
    Q_PROPERTY(QString completedLabel READ completedLabel NOTIFY tasksChanged)
    Q_PROPERTY(bool isCompletedExpanded READ isCompletedExpanded WRITE setCompletedExpanded NOTIFY
                   isCompletedExpandedChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TaskIdRole,
        TitleRole,
        IsDoneRole,
        IsTogglingRole,
        IsEditingTitleRole,
    };
    Q_ENUM(Role)

    enum class RowKind {
        TaskRow = static_cast<int>(DailyTaskRow::Kind::Task),
        CompletedHeaderRow = static_cast<int>(DailyTaskRow::Kind::CompletedHeader),
    };
    Q_ENUM(RowKind)

    explicit DailyTaskSectionModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<tasks::DailyTaskEntity> &tasks() const { return m_tasks; }
    void setTasks(QList<tasks::DailyTaskEntity> tasks);
    [[nodiscard]] const QList<DailyTaskRow> &rows() const { return m_rows; }
    // The task shown under this id text, if any.
    [[nodiscard]] std::optional<tasks::DailyTaskEntity> find(const QString &taskId) const;

    [[nodiscard]] QString title() const;
    [[nodiscard]] int taskCount() const { return static_cast<int>(m_tasks.size()); }
    [[nodiscard]] int completedCount() const { return m_completedCount; }
    [[nodiscard]] QString completedLabel() const;
    [[nodiscard]] bool isCompletedExpanded() const { return m_isCompletedExpanded; }
    void setCompletedExpanded(bool expanded);

    // The marks hold for a task whether or not it has a row, so a task that
    // moves between the groups keeps them.
    void setToggling(const QUuid &taskId, bool toggling);
    [[nodiscard]] bool isToggling(const QUuid &taskId) const { return m_toggling.contains(taskId); }
    void setEditingTitle(const QUuid &taskId, bool editing);
    [[nodiscard]] bool isEditingTitle(const QUuid &taskId) const { return m_editing.contains(taskId); }

Q_SIGNALS:
    void tasksChanged();
    void isCompletedExpandedChanged();

private:
    void rebuildRows();
    void markChanged(const QUuid &taskId, int role);

    QList<tasks::DailyTaskEntity> m_tasks;
    QList<DailyTaskRow> m_rows;
    int m_completedCount = 0;
    bool m_isCompletedExpanded = false;
    QSet<QUuid> m_toggling;
    QSet<QUuid> m_editing;
};

} // namespace tollis::app
