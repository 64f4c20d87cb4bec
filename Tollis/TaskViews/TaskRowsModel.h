#pragma once

#include "EisenhowerQuadrant.h"
#include "KeyedListModel.h"

#include <TaskEntity.h>

#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

namespace tollis::app {

// One row of a task view: a task, or the header of the completed group of
// the plain list.
struct TaskRow
{
    enum class Kind { Task, CompletedHeader };

    Kind kind = Kind::Task;
    tasks::TaskEntity task{.tasId = QUuid()};

    [[nodiscard]] static TaskRow of(const tasks::TaskEntity &task) { return {Kind::Task, task}; }
    [[nodiscard]] static TaskRow completedHeader() { return {Kind::CompletedHeader, {.tasId = QUuid()}}; }

    [[nodiscard]] std::pair<int, QUuid> key() const
    {
        return {static_cast<int>(kind), kind == Kind::Task ? task.tasId : QUuid()};
    }
};

// The rows of one task view (the plain list, or one box of the matrix) and
// which of their tasks have a done change in flight. The owning view state
// decides the rows and hands them in whole; the model turns each new array
// into row changes (KeyedListModel).
class TaskRowsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task views")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TaskIdRole,
        // The title on one line: line breaks read as spaces.
        TitleRole,
        // The title as stored, for editing.
        FullTitleRole,
        IsDoneRole,
        QuadrantRole,
        IsTogglingRole,
    };
    Q_ENUM(Role)

    enum class RowKind {
        TaskRow = static_cast<int>(TaskRow::Kind::Task),
        CompletedHeaderRow = static_cast<int>(TaskRow::Kind::CompletedHeader),
    };
    Q_ENUM(RowKind)

    explicit TaskRowsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const QList<TaskRow> &rows() const { return m_rows; }

    void setRows(QList<TaskRow> rows);

    // Marks a task's done change as running or ended; the mark holds for
    // the task whether or not it has a row here, so a task that moves in
    // keeps its spinner.
    void setToggling(const QUuid &taskId, bool toggling);
    [[nodiscard]] bool isToggling(const QUuid &taskId) const { return m_toggling.contains(taskId); }

Q_SIGNALS:
    void countChanged();

private:
    QList<TaskRow> m_rows;
    QSet<QUuid> m_toggling;
};

// Text on one line: every line or paragraph break becomes a space, so a
// title or name with breaks still shows as one elided line.
[[nodiscard]] QString singleLine(const QString &text);

} // namespace tollis::app
