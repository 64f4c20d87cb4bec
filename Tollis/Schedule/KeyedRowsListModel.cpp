/*
 * Finds a meeting's row through the subclass's own "metId" role and data(), scanning rows in
 * order, and from it the row the keyboard moves to next.
 */
#include "KeyedRowsListModel.h"

namespace tollis::app {

int KeyedRowsListModel::rowOf(const QString &metId) const
{
    const int role = roleNames().key(QByteArrayLiteral("metId"), -1);
    if (role < 0)
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row), role).toString() == metId)
            return row;
    }
    return -1;
}

int KeyedRowsListModel::neighbourOf(const QString &metId) const
{
    const int row = rowOf(metId);
    if (row < 0)
        return -1;
    if (row + 1 < rowCount())
        return row + 1;
    // With a single row this gives -1.
    return row - 1;
}

} // namespace tollis::app
