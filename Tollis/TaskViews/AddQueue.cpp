/*
 * Appends adds to a list and runs them one at a time from a single drain coroutine.
 */
#include "AddQueue.h"

namespace tollis::app {

void AddQueue::enqueue(std::function<QCoro::Task<>()> add, PendingAction *action)
{
    m_entries.append({std::move(add), action});
    if (!m_draining)
        drain();
}

QCoro::Task<> AddQueue::drain()
{
    m_draining = true;
    // Copied onto the coroutine frame, so a drain resumed after the queue died reads the flag and
    // stops.
    const std::shared_ptr<bool> alive = m_alive;
    while (*alive && !m_entries.isEmpty()) {
        Entry entry = m_entries.takeFirst();
        co_await entry.add();
        if (entry.action)
            entry.action->finish();
    }
    if (*alive)
        m_draining = false;
}

} // namespace tollis::app
