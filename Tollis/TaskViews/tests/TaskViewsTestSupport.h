#pragma once

// Small fixtures of the task views' tests: tasks named by their title with
// stable identifiers, the rows of a task model as text, and a recorder of
// the row signals a model sends.
#include "TaskRowsModel.h"

#include <EisenhowerTagEnum.h>
#include <TaskEntity.h>

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tollis::test {

// A task whose identifier follows from its title, so that one title names
// one task across arrays (retitled() keeps the identifier).
inline tasks::TaskEntity namedTask(const QString &title, bool done = false,
                                   std::optional<tasks::EisenhowerTagEnum> tag = std::nullopt)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("6a2f41a3-c54c-fce8-32d2-0324e1c32e22"));
    return {.tasId = QUuid::createUuidV5(space, title),
            .prjId = QUuid::fromString(QStringLiteral("11111111-1111-1111-1111-111111111111")),
            .talId = QUuid::fromString(QStringLiteral("22222222-2222-2222-2222-222222222222")),
            .tasTitle = title,
            .tasIsDone = done,
            .tasDueDate = std::nullopt,
            .tasEisenhowerTag = tag};
}

// The same task with another title.
inline tasks::TaskEntity retitled(tasks::TaskEntity task, const QString &title)
{
    task.tasTitle = title;
    return task;
}

// "A", "B"… for task rows, "[completed]" for the completed group's header.
inline QStringList rowTitles(const app::TaskRowsModel &model)
{
    QStringList titles;
    for (const app::TaskRow &row : model.rows())
        titles << (row.kind == app::TaskRow::Kind::CompletedHeader ? QStringLiteral("[completed]") : row.task.tasTitle);
    return titles;
}

// Counts what a model announced.
class RowSignals : public QObject
{
public:
    explicit RowSignals(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](auto, int first, int last) { inserted += last - first + 1; });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](auto, int first, int last) { removed += last - first + 1; });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { ++moved; });
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                changedRows << row;
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ++layouts; });
    }

    void clear()
    {
        inserted = removed = moved = resets = layouts = 0;
        changedRows.clear();
    }

    int inserted = 0;
    int removed = 0;
    int moved = 0;
    QList<int> changedRows;
    int resets = 0;
    int layouts = 0;
};

} // namespace tollis::test
