/*
 * Keeps one shared BitacoraProjectRowState per note key, counted by the rows that use it. A state
 * is deleted only once no row holds it and it has nothing due, running or unsaved. acquire hands
 * out the live state or builds one from the caller's factory. release lowers the count and starts
 * any due autosave when the last user leaves. finishWrites starts what waits and then spins the
 * event loop until the writes end or the time runs out.
 */
#include "BitacoraNoteKeeper.h"

#include "BitacoraProjectRowState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcNoteKeeper, "tollis.Logbook.keeper")
}

BitacoraNoteKeeper *BitacoraNoteKeeper::instance()
{
    // The application calls finishWrites() once when it quits.
    static BitacoraNoteKeeper *keeper = new BitacoraNoteKeeper(QCoreApplication::instance());
    return keeper;
}

BitacoraNoteKeeper::BitacoraNoteKeeper(QObject *parent)
    : QObject(parent)
{
}

BitacoraProjectRowState *BitacoraNoteKeeper::acquire(const BitacoraNoteKey &key,
                                                     const std::function<BitacoraProjectRowState *()> &make)
{
    BitacoraProjectRowState *state = m_states.value(key);
    if (!state) {
        state = make();
        state->setParent(this);
        m_states.insert(key, state);
        // Each state's busyChanged reruns the idle check, so a state released while it writes is
        // dropped as soon as that write ends.
        connect(state, &BitacoraProjectRowState::busyChanged, this, [this, state] { dropIfIdle(state); });
    }
    // Counted per state, not per key: two acquires of one key return the same object and need two
    // releases.
    ++m_users[state];
    return state;
}

void BitacoraNoteKeeper::release(BitacoraProjectRowState *state)
{
    // A state never acquired, or already dropped, is ignored.
    if (!state || !m_users.contains(state))
        return;
    if (--m_users[state] == 0)
        state->flushPendingSave();
    dropIfIdle(state);
}

void BitacoraNoteKeeper::dropIfIdle(BitacoraProjectRowState *state)
{
    if (m_users.value(state) > 0 || state->isBusy() || state->hasUnsavedChanges())
        return;
    m_users.remove(state);
    // The table entry is removed only while it still points at this very state.
    if (m_states.value(state->key()) == state)
        m_states.remove(state->key());
    // deleteLater rather than delete, since this can run inside the state's own busyChanged
    // emission.
    state->deleteLater();
}

bool BitacoraNoteKeeper::hasWrites() const
{
    for (BitacoraProjectRowState *state : m_states) {
        if (state->isBusy())
            return true;
    }
    return false;
}

bool BitacoraNoteKeeper::finishWrites(int timeoutMs)
{
    // A copy: a save that ends at once may drop its state from the table.
    const QList<BitacoraProjectRowState *> states = m_states.values();
    for (BitacoraProjectRowState *state : states) {
        state->flushPendingSave();
        state->writeUnsaved();
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (hasWrites() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qsizetype unsaved = 0;
    for (BitacoraProjectRowState *state : std::as_const(m_states))
        unsaved += state->hasUnsavedChanges() ? 1 : 0;
    if (unsaved > 0)
        qCWarning(lcNoteKeeper) << unsaved << "logbook notes could not be stored";
    if (hasWrites())
        qCWarning(lcNoteKeeper) << "logbook writes still running after" << timeoutMs << "ms";
    return !hasWrites();
}

} // namespace tollis::app
