#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tollis::app {

// A list model that takes each new array of its rows whole and turns it into
// row changes: rows are matched by key, and only what differs is removed,
// inserted, moved or changed. It never resets, so views keep the state of
// every row that stays (a title being edited, a spinner) and rebuild
// nothing else.
class KeyedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

    // The positions in `values` of one longest strictly increasing
    // subsequence.
    [[nodiscard]] static std::vector<qsizetype> longestIncreasingRun(const std::vector<qsizetype> &values);

protected:
    // Makes `rows` equal to `target`, announcing every step. A key that
    // appears twice in `target` keeps its first row. `changedRoles(before,
    // after)` gives the roles whose value differs between two versions of
    // one row (none: the row is updated without a signal). Rows need
    // `key()` giving a value QHash takes.
    template<typename Row, typename ChangedRoles>
    void applyKeyedRows(QList<Row> &rows, QList<Row> target, ChangedRoles changedRoles);
};

template<typename Row, typename ChangedRoles>
void KeyedListModel::applyKeyedRows(QList<Row> &rows, QList<Row> target, ChangedRoles changedRoles)
{
    using Key = decltype(std::declval<const Row &>().key());

    QHash<Key, qsizetype> targetIndex;
    targetIndex.reserve(target.size());
    {
        QList<Row> unique;
        unique.reserve(target.size());
        for (Row &row : target) {
            const Key key = row.key();
            if (targetIndex.contains(key))
                continue;
            targetIndex.insert(key, unique.size());
            unique.append(std::move(row));
        }
        target = std::move(unique);
    }

    // Rows that are gone, one run at a time from the end.
    for (qsizetype last = rows.size() - 1; last >= 0;) {
        if (targetIndex.contains(rows.at(last).key())) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !targetIndex.contains(rows.at(first - 1).key()))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // The longest run of rows already in the new order stays put; every
    // other row is inserted or moved right after the row that precedes it
    // in the new order, in that order, which leaves the whole in order.
    std::vector<qsizetype> order;
    order.reserve(rows.size());
    for (const Row &row : std::as_const(rows))
        order.push_back(targetIndex.value(row.key()));
    std::vector<bool> stays(target.size(), false);
    for (const qsizetype position : longestIncreasingRun(order))
        stays[order[position]] = true;

    // Positions are looked for from where the previous row was placed:
    // the row wanted is nearly always close by.
    qsizetype hint = 0;
    const auto indexOf = [&rows, &hint](const Key &key) -> qsizetype {
        for (qsizetype i = hint; i < rows.size(); ++i) {
            if (rows.at(i).key() == key)
                return i;
        }
        for (qsizetype i = 0; i < std::min(hint, rows.size()); ++i) {
            if (rows.at(i).key() == key)
                return i;
        }
        return -1;
    };
    // Rows taken over whole from `target` when inserted.
    std::vector<bool> inserted(target.size(), false);
    QSet<Key> present;
    present.reserve(rows.size());
    for (const Row &row : std::as_const(rows))
        present.insert(row.key());
    for (qsizetype k = 0; k < target.size(); ++k) {
        if (stays[k])
            continue;
        const qsizetype destination = k == 0 ? 0 : indexOf(target.at(k - 1).key()) + 1;
        if (!present.contains(target.at(k).key())) {
            // A run of new rows goes in at once.
            qsizetype end = k + 1;
            while (end < target.size() && !present.contains(target.at(end).key()))
                ++end;
            beginInsertRows({}, static_cast<int>(destination), static_cast<int>(destination + end - k - 1));
            rows.insert(destination, end - k, Row());
            std::move(target.begin() + k, target.begin() + end, rows.begin() + destination);
            std::fill(inserted.begin() + k, inserted.begin() + end, true);
            endInsertRows();
            hint = destination + end - k - 1;
            k = end - 1;
            continue;
        }
        hint = destination;
        const qsizetype from = indexOf(target.at(k).key());
        if (from != destination) {
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(destination));
            rows.move(from, from < destination ? destination - 1 : destination);
            endMoveRows();
        }
        hint = from < destination ? destination - 1 : destination;
    }

    // Same keys in the same order now: bring each row's content up to date.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (inserted[i])
            continue;
        const QList<int> roles = changedRoles(rows.at(i), target.at(i));
        rows[i] = std::move(target[i]);
        if (!roles.isEmpty()) {
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed, roles);
        }
    }
}

} // namespace tollis::app
