/*
 * Decorators over the real task stores that let a test stop chosen reads, and every daily-task
 * close, at a `tollis::test::Gate` until the test lets them through. Each holding repository
 * forwards all calls to the inner repository it wraps. It keeps a mutex-guarded set of what to
 * hold, and counters the test can poll. `LocalPaneBackend` builds both decorators over one
 * `LocalTaskBackend`. It hands out the application use cases, with the decorators standing in for
 * the plain task-list and daily-task repositories.
 */
#pragma once

// Repositories over the real stores whose reads and writes a test can hold
// at a gate, and the local use cases built over them, for the pane's tests
// of what arrives late.
#include <DailyTaskRepository.h>
#include <Gate.h>
#include <LocalTaskBackend.h>
#include <TaskListRepository.h>
#include <TasksApplicationFactory.h>

#include <QDateTime>
#include <QSet>
#include <QUuid>

#include <atomic>
#include <memory>
#include <mutex>

namespace tollis::app::test {

using tasks::ResultEntity;

// Task-list reads of chosen projects wait at `gate`.
class HoldingTaskListRepository final : public tasks::TaskListRepository
{
public:
    explicit HoldingTaskListRepository(std::shared_ptr<tasks::TaskListRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    // Marks a project whose `getAll` reads will stop at `gate`; holding the same project twice is
    // the same as holding it once.
    void hold(const QUuid &prjId)
    {
        std::lock_guard lock(m_mutex);
        m_held.insert(prjId);
    }

    mutable tollis::test::Gate gate;
    // Counts every `getAll`, held or not, after the inner read returns, so a test can see that a
    // held read has gone through the gate and finished.
    mutable std::atomic<int> reads = 0;

    ResultEntity new_(const tasks::TaskListEntity &l) const override { return m_inner->new_(l); }
    ResultEntity update(const tasks::TaskListEntity &l) const override { return m_inner->update(l); }
    ResultEntity delete_(const QUuid &id) const override { return m_inner->delete_(id); }
    ResultEntity getOne(const QUuid &id) const override { return m_inner->getOne(id); }
    ResultEntity getAll(const QUuid &prjId) const override
    {
        // Only the lookup runs under the lock, never the wait. Keeping the mutex through
        // `gate.pass()` would stall `hold()` from the test while a read waits.
        bool held = false;
        {
            std::lock_guard lock(m_mutex);
            held = m_held.contains(prjId);
        }
        if (held)
            gate.pass();
        // The inner read runs only after the gate, so a held read returns the store's contents as
        // they are when it is let through.
        ResultEntity result = m_inner->getAll(prjId);
        ++reads;
        return result;
    }

private:
    std::shared_ptr<tasks::TaskListRepository> m_inner;
    mutable std::mutex m_mutex;
    QSet<QUuid> m_held;
};

// Daily-task reads of chosen days, and closings, wait at their gates.
class HoldingDailyTaskRepository final : public tasks::DailyTaskRepository
{
public:
    explicit HoldingDailyTaskRepository(std::shared_ptr<tasks::DailyTaskRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    void holdDay(const QDateTime &day)
    {
        std::lock_guard lock(m_mutex);
        // Days are keyed by their instant in milliseconds, so only a `QDateTime` naming the very
        // same instant is held; another time on the same calendar day does not match.
        m_heldDays.insert(day.toMSecsSinceEpoch());
    }

    mutable tollis::test::Gate readGate;
    mutable tollis::test::Gate closeGate;
    // Counts closes that have arrived, including one still waiting at `closeGate`.
    mutable std::atomic<int> closes = 0;

    ResultEntity new_(const tasks::DailyTaskEntity &t) const override { return m_inner->new_(t); }
    ResultEntity update(const tasks::DailyTaskEntity &t) const override { return m_inner->update(t); }
    ResultEntity close(const QUuid &id) const override
    {
        // Counted before the gate, so a test sees the close has arrived while it is still held.
        ++closes;
        // Unlike reads, every close passes `closeGate`, with no per-item choice.
        closeGate.pass();
        return m_inner->close(id);
    }
    ResultEntity open(const QUuid &id) const override { return m_inner->open(id); }
    ResultEntity delete_(const QUuid &id) const override { return m_inner->delete_(id); }
    ResultEntity getOne(const QUuid &id) const override { return m_inner->getOne(id); }
    ResultEntity getAll(const QUuid &userId, const QDateTime &date) const override
    {
        bool held = false;
        {
            std::lock_guard lock(m_mutex);
            held = m_heldDays.contains(date.toMSecsSinceEpoch());
        }
        // Reads of days not held go straight to the inner repository.
        if (held)
            readGate.pass();
        return m_inner->getAll(userId, date);
    }

private:
    std::shared_ptr<tasks::DailyTaskRepository> m_inner;
    mutable std::mutex m_mutex;
    QSet<qint64> m_heldDays;
};

// The local use cases over the real stores, with the holding repositories.
struct LocalPaneBackend
{
    // Declared before `lists` and `daily`, whose initialisers read its repositories; members are
    // built in declaration order.
    tasks::test::LocalTaskBackend stores;
    std::shared_ptr<HoldingTaskListRepository> lists = std::make_shared<HoldingTaskListRepository>(stores.taskListRepository);
    std::shared_ptr<HoldingDailyTaskRepository> daily = std::make_shared<HoldingDailyTaskRepository>(stores.dailyTaskRepository);

    [[nodiscard]] tasks::TasksApplicationFactory::Applications applications() const
    {
        // Builds new use cases on each call over the same shared repositories. Every use case that
        // reads task lists gets the holding one, so holding a project stalls project, task-list
        // and task reads alike. Projects, tasks and bitacora otherwise use the real stores.
        return {tasks::ProjectsApplication(stores.projectRepository, lists),
                tasks::TaskListsApplication(lists, stores.projectRepository, stores.taskRepository),
                tasks::TasksApplication(stores.taskRepository, lists),
                tasks::DailyTasksApplication(daily),
                tasks::BitacoraApplication(stores.bitacoraRepository)};
    }
};

} // namespace tollis::app::test
