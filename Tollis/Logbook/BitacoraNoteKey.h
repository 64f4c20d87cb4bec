#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QUuid>

namespace tollis::app {

// One logbook note: whose, which project, which day (its day key).
struct BitacoraNoteKey
{
    QUuid userId;
    QUuid prjId;
    QDateTime dayKey;

    friend bool operator==(const BitacoraNoteKey &, const BitacoraNoteKey &) = default;
};

inline size_t qHash(const BitacoraNoteKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.userId, key.prjId, key.dayKey.toMSecsSinceEpoch());
}

} // namespace tollis::app
