#pragma once

#include <condition_variable>
#include <mutex>

namespace tollis::test {

// A point a worker thread stops at until the test opens it: close() it,
// start the work, wait until waiting() counts the worker, then open().
class Gate
{
public:
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
        m_changed.notify_all();
    }
    // Called by the worker: returns once the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.wait(lock, [this] { return !m_closed; });
        --m_waiting;
    }
    [[nodiscard]] int waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    int m_waiting = 0;
};

} // namespace tollis::test
