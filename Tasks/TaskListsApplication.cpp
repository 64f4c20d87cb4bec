/*
 * Coordinates the task-list use cases over three repositories: lists, projects for parent checks,
 * and tasks for cascading deletes. Each method validates with TaskListDomain or loads what it
 * needs first, and only then writes. It returns the first failing ResultEntity unchanged. Deleting
 * a list removes its tasks before the list. Choosing a default list sets the new default before it
 * clears the old ones.
 */
#include "TaskListsApplication.h"

#include "TaskListDomain.h"

#include <algorithm>

namespace tollis::tasks {

TaskListsApplication::TaskListsApplication(std::shared_ptr<TaskListRepository> taskListRepository,
                                           std::shared_ptr<ProjectRepository> projectRepository,
                                           std::shared_ptr<TaskRepository> taskRepository)
    : m_taskListRepository(std::move(taskListRepository))
    , m_projectRepository(std::move(projectRepository))
    , m_taskRepository(std::move(taskRepository))
{
}

ResultEntity TaskListsApplication::newTaskList(const TaskListEntity &taskList) const
{
    if (auto valid = TaskListDomain::validate(taskList); !valid.result)
        return valid;
    // Any failed look-up counts as a missing parent; its own message is dropped.
    const auto parent = m_projectRepository->getOne(taskList.prjId).dataAs<ProjectEntity>();
    if (auto exists = TaskListDomain::validateParentProjectExists(parent); !exists.result)
        return exists;
    return m_taskListRepository->new_(taskList);
}

ResultEntity TaskListsApplication::editTaskList(const TaskListEntity &taskList) const
{
    if (auto valid = TaskListDomain::validate(taskList); !valid.result)
        return valid;
    // Unlike creation, an edit does not check the parent project again.
    return m_taskListRepository->update(taskList);
}

ResultEntity TaskListsApplication::deleteTaskList(const QUuid &id) const
{
    // Tasks are listed by this list id; a failed listing stops before anything is deleted.
    auto lookup = m_taskRepository->getAll(id);
    if (!lookup.result)
        return lookup;
    const auto tasks = lookup.dataAs<QList<TaskEntity>>();
    if (!tasks)
        return ResultEntity::applicationFailure(QStringLiteral("Could not load the task list's tasks"));

    for (const auto &task : *tasks) {
        // Stops at the first failed task delete, which leaves the earlier tasks gone and the list
        // still kept.
        if (auto deleted = m_taskRepository->delete_(task.tasId); !deleted.result)
            return deleted;
    }
    return m_taskListRepository->delete_(id);
}

ResultEntity TaskListsApplication::setDefaultTaskList(const QUuid &id, const QUuid &prjId) const
{
    const auto lists = m_taskListRepository->getAll(prjId).dataAs<QList<TaskListEntity>>();
    if (!lists)
        return ResultEntity::applicationFailure(QStringLiteral("Could not load the project's task lists"));

    // Only the lists of prjId are searched, so an id that belongs to another project is reported
    // as not existing.
    const auto chosen = std::find_if(lists->cbegin(), lists->cend(), [&](const TaskListEntity &list) { return list.talId == id; });
    if (chosen == lists->cend())
        return ResultEntity::applicationFailure(QStringLiteral("The task list does not exist"));

    const auto withFlag = [](TaskListEntity list, bool isDefault) {
        list.talIsDefault = isDefault;
        return list;
    };

    // Setting the new default before clearing the others keeps the project from passing through a
    // state with no default. Example: with lists A (default), B and C and id B, B is written as
    // true, then A as false, and C, already false, gets no write.
    if (!chosen->talIsDefault) {
        if (auto set = m_taskListRepository->update(withFlag(*chosen, true)); !set.result)
            return set;
    }

    // The chosen list is the default now; clear the others even after one
    // fails, so the flags come as close to right as the store lets them.
    std::optional<ResultEntity> firstFailure;
    for (const auto &list : *lists) {
        if (list.talId == id || !list.talIsDefault)
            continue;
        auto cleared = m_taskListRepository->update(withFlag(list, false));
        if (!cleared.result && !firstFailure)
            firstFailure = std::move(cleared);
    }
    if (firstFailure)
        return *firstFailure;
    return ResultEntity::success();
}

ResultEntity TaskListsApplication::getAllTaskListsByPrjId(const QUuid &prjId) const
{
    // A plain pass-through with no parent check.
    return m_taskListRepository->getAll(prjId);
}

} // namespace tollis::tasks
