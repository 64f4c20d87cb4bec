/*
 * Each decorator keeps a shared pointer to the real repository and forwards every override to it
 * unchanged, except the calls guarded by its public switches, which return injectedFailure()
 * without reaching the store. A test builds the decorator over a real repository, hands it to the
 * code under test, and sets the switches before the call it wants to break. The counters are
 * mutable because every override is const, and nothing resets them.
 */
#pragma once

// Decorators over real repositories that fail chosen calls, for the rules
// whose fault cannot be provoked in a real store or server on demand (the
// second of three deletions failing, a list look-up failing while the
// project can still be read). Every other call goes to the real repository.

#include "ProjectRepository.h"
#include "TaskListRepository.h"
#include "TaskRepository.h"

#include <QSet>

#include <memory>

namespace tollis::tasks::test {

// One fixed infrastructure failure, so a test can compare the exact text the code under test
// passes on.
inline ResultEntity injectedFailure()
{
    return ResultEntity::infrastructureFailure(QStringLiteral("injected failure"));
}

class FaultyProjectRepository final : public ProjectRepository
{
public:
    explicit FaultyProjectRepository(std::shared_ptr<ProjectRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    // When set, only getOne fails; the other project calls still reach the real store.
    bool failGetOne = false;

    ResultEntity new_(const ProjectEntity &p) const override { return m_inner->new_(p); }
    ResultEntity update(const ProjectEntity &p) const override { return m_inner->update(p); }
    ResultEntity delete_(const QUuid &id) const override { return m_inner->delete_(id); }
    ResultEntity getOne(const QUuid &id) const override { return failGetOne ? injectedFailure() : m_inner->getOne(id); }
    ResultEntity getAll(const QUuid &userId) const override { return m_inner->getAll(userId); }

private:
    std::shared_ptr<ProjectRepository> m_inner;
};

class FaultyTaskListRepository final : public TaskListRepository
{
public:
    explicit FaultyTaskListRepository(std::shared_ptr<TaskListRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    bool failGetOne = false;
    bool failGetAll = false;
    // Updates of these lists fail.
    QSet<QUuid> failUpdateOf;
    // Counts every update call, including the ones that fail, so a test can check how many lists
    // were updated before a stop.
    mutable int updates = 0;

    ResultEntity new_(const TaskListEntity &l) const override { return m_inner->new_(l); }
    ResultEntity update(const TaskListEntity &l) const override
    {
        ++updates;
        // The failure depends only on the list's talId, not on how many updates came before it.
        return failUpdateOf.contains(l.talId) ? injectedFailure() : m_inner->update(l);
    }
    ResultEntity delete_(const QUuid &id) const override { return m_inner->delete_(id); }
    ResultEntity getOne(const QUuid &id) const override { return failGetOne ? injectedFailure() : m_inner->getOne(id); }
    ResultEntity getAll(const QUuid &prjId) const override { return failGetAll ? injectedFailure() : m_inner->getAll(prjId); }

private:
    std::shared_ptr<TaskListRepository> m_inner;
};

class FaultyTaskRepository final : public TaskRepository
{
public:
    explicit FaultyTaskRepository(std::shared_ptr<TaskRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    bool failGetAll = false;
    // The n-th deletion (1-based) fails; 0 fails none.
    int failDeletionNumber = 0;
    // Incremented before the comparison, so the first call sees 1. With failDeletionNumber 2, the
    // first deletion goes through, the second fails and the third goes through again. The value 0,
    // or any negative number, never matches.
    mutable int deletions = 0;

    ResultEntity new_(const TaskEntity &t) const override { return m_inner->new_(t); }
    ResultEntity update(const TaskEntity &t) const override { return m_inner->update(t); }
    ResultEntity close(const QUuid &id) const override { return m_inner->close(id); }
    ResultEntity open(const QUuid &id) const override { return m_inner->open(id); }
    ResultEntity setDueDate(const QUuid &id, const std::optional<QDateTime> &d) const override { return m_inner->setDueDate(id, d); }
    ResultEntity delete_(const QUuid &id) const override
    {
        return ++deletions == failDeletionNumber ? injectedFailure() : m_inner->delete_(id);
    }
    ResultEntity deleteCompleted(const QUuid &talId) const override { return m_inner->deleteCompleted(talId); }
    ResultEntity getOne(const QUuid &id) const override { return m_inner->getOne(id); }
    ResultEntity getAll(const QUuid &talId) const override { return failGetAll ? injectedFailure() : m_inner->getAll(talId); }

private:
    std::shared_ptr<TaskRepository> m_inner;
};

} // namespace tollis::tasks::test
