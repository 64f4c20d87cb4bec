#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

// Row identity for the schedule's meeting lists: a row is its meeting's id
// and its rank among the rows of that id, so that a reload keeps each row
// (and whatever its delegate holds open) and two meetings that share an id
// stay two rows.
namespace tollis::app::KeyedRowsUtil {

struct RowKey
{
    QUuid id;
    int rank = 0;
    friend bool operator==(const RowKey &, const RowKey &) = default;
    friend size_t qHash(const RowKey &key, size_t seed = 0) { return qHashMulti(seed, key.id, key.rank); }
};

template<class Row>
[[nodiscard]] QList<RowKey> rowKeys(const QList<Row> &rows)
{
    QList<RowKey> keys;
    keys.reserve(rows.size());
    QHash<QUuid, int> seen;
    for (const Row &row : rows) {
        int &rank = seen[row.id()];
        keys.append({row.id(), rank++});
    }
    return keys;
}

// Turns a model's rows `current` into `next` in place, row by row: calls
// `ops.remove(i)`, `ops.move(from, to)`, `ops.insert(i, row)` and
// `ops.update(i, row)` (for every kept row; the model tells what changed),
// each of which changes the model's own list as it says. Rows that stay
// are never removed and inserted again.
template<class Row, class Ops>
void apply(const QList<Row> &current, const QList<Row> &next, Ops &&ops)
{
    QList<RowKey> keys = rowKeys(current);
    const QList<RowKey> nextKeys = rowKeys(next);
    const QSet<RowKey> wanted(nextKeys.cbegin(), nextKeys.cend());
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        if (!wanted.contains(keys[i])) {
            ops.remove(i);
            keys.removeAt(i);
        }
    }
    for (qsizetype i = 0; i < next.size(); ++i) {
        const qsizetype found = keys.indexOf(nextKeys[i], i);
        if (found < 0) {
            ops.insert(i, next[i]);
            keys.insert(i, nextKeys[i]);
            continue;
        }
        if (found != i) {
            ops.move(found, i);
            keys.move(found, i);
        }
        ops.update(i, next[i]);
    }
}

} // namespace tollis::app::KeyedRowsUtil
