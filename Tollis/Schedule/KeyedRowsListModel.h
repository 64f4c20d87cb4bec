#pragma once

#include "KeyedRowsUtil.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// A list model whose rows are meetings kept by identity (KeyedRowsUtil):
// replaceRows() turns the rows into a new list with removes, moves,
// inserts and changes of single rows, so delegates of rows that stay are
// kept. Rows need id() and ==.
class KeyedRowsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    // The first row of the meeting `metId` (its "metId" role: the id
    // without braces), or -1.
    Q_INVOKABLE [[nodiscard]] int rowOf(const QString &metId) const;
    // Where the keyboard goes once that row is gone: the row after it,
    // else the one before; -1 when there is neither, or no such row.
    Q_INVOKABLE [[nodiscard]] int neighbourOf(const QString &metId) const;

protected:
    template<class Row>
    void replaceRows(QList<Row> &rows, const QList<Row> &next)
    {
        struct Ops
        {
            KeyedRowsListModel &model;
            QList<Row> &rows;
            void remove(qsizetype i)
            {
                model.beginRemoveRows({}, int(i), int(i));
                rows.removeAt(i);
                model.endRemoveRows();
            }
            void move(qsizetype from, qsizetype to)
            {
                // Qt names the destination as it is before the move.
                model.beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
                rows.move(from, to);
                model.endMoveRows();
            }
            void insert(qsizetype i, const Row &row)
            {
                model.beginInsertRows({}, int(i), int(i));
                rows.insert(i, row);
                model.endInsertRows();
            }
            void update(qsizetype i, const Row &row)
            {
                if (rows[i] == row)
                    return;
                rows[i] = row;
                Q_EMIT model.dataChanged(model.index(int(i)), model.index(int(i)));
            }
        };
        KeyedRowsUtil::apply(rows, next, Ops{*this, rows});
    }
};

} // namespace tollis::app
