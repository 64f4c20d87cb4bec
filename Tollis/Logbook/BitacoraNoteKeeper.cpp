#include "BitacoraNoteKeeper.h"

#include "BitacoraProjectRowState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace tollis::app {

BitacoraNoteKeeper *BitacoraNoteKeeper::instance()
{
    static BitacoraNoteKeeper *keeper = [] {
        auto *made = new BitacoraNoteKeeper(QCoreApplication::instance());
        if (QCoreApplication::instance()) {
            // Closing the window ends the process: what was typed is stored first.
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, made, [made] { made->finishWrites(); });
        }
        return made;
    }();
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
        connect(state, &BitacoraProjectRowState::busyChanged, this, [this, state] { dropIfIdle(state); });
    }
    ++m_users[state];
    return state;
}

void BitacoraNoteKeeper::release(BitacoraProjectRowState *state)
{
    if (!state || !m_users.contains(state))
        return;
    if (--m_users[state] == 0)
        state->flushPendingSave();
    dropIfIdle(state);
}

void BitacoraNoteKeeper::dropIfIdle(BitacoraProjectRowState *state)
{
    if (m_users.value(state) > 0 || state->isBusy())
        return;
    m_users.remove(state);
    if (m_states.value(state->key()) == state)
        m_states.remove(state->key());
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
    for (BitacoraProjectRowState *state : std::as_const(m_states))
        state->flushPendingSave();
    const QDeadlineTimer deadline(timeoutMs);
    while (hasWrites() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !hasWrites();
}

} // namespace tollis::app
