#pragma once

#include "BitacoraNoteKey.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace tollis::app {

class BitacoraProjectRowState;

// The process's owner of every logbook note being edited. Rows come and go
// (another day, another account, the screen or the window closed), but a
// note with a write pending or running, or whose last save failed, stays
// here until it is stored, and a row rebuilt for the same note meanwhile
// takes this state, not the older stored text. At the end of the process
// (finishWrites) what waits is written once and the writes really running
// are awaited, up to the backend client's time limit.
class BitacoraNoteKeeper : public QObject
{
    Q_OBJECT

public:
    static BitacoraNoteKeeper *instance();

    // The live state of `key`, else a new one from `make` (parented here).
    // Each acquire is matched by one release.
    BitacoraProjectRowState *acquire(const BitacoraNoteKey &key, const std::function<BitacoraProjectRowState *()> &make);
    // A row no longer shows the state: what waits is written now; the state
    // goes once nothing is pending.
    void release(BitacoraProjectRowState *state);

    // Starts every waiting save, and one more save of each note whose last
    // save failed, then waits for the writes running to end, at most
    // `timeoutMs`; true when none is left running. A note that fails again
    // stays unsaved (and is logged); nothing is retried.
    bool finishWrites(int timeoutMs = 60'000);

    [[nodiscard]] BitacoraProjectRowState *find(const BitacoraNoteKey &key) const { return m_states.value(key); }
    // A write is due or running.
    [[nodiscard]] bool hasWrites() const;

private:
    explicit BitacoraNoteKeeper(QObject *parent = nullptr);
    void dropIfIdle(BitacoraProjectRowState *state);

    QHash<BitacoraNoteKey, BitacoraProjectRowState *> m_states;
    QHash<BitacoraProjectRowState *, int> m_users;
};

} // namespace tollis::app
