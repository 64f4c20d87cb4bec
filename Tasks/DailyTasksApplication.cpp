/*
 * Runs daily-task use cases over the shared repository. New and edit first pass the task to
 * DailyTaskDomain and return its failure unchanged, so a blank title never reaches the store.
 * Close, open, delete and listing call the repository directly.
 */
#include "DailyTasksApplication.h"

#include "DailyTaskDomain.h"

namespace tollis::tasks {

DailyTasksApplication::DailyTasksApplication(std::shared_ptr<DailyTaskRepository> dailyTaskRepository)
    : m_dailyTaskRepository(std::move(dailyTaskRepository))
{
}

ResultEntity DailyTasksApplication::newDailyTask(const DailyTaskEntity &dailyTask) const
{
    if (auto valid = DailyTaskDomain::validate(dailyTask); !valid.result)
        return valid;
    return m_dailyTaskRepository->new_(dailyTask);
}

ResultEntity DailyTasksApplication::editDailyTask(const DailyTaskEntity &dailyTask) const
{
    if (auto valid = DailyTaskDomain::validate(dailyTask); !valid.result)
        return valid;
    return m_dailyTaskRepository->update(dailyTask);
}

ResultEntity DailyTasksApplication::closeDailyTask(const QUuid &id) const
{
    return m_dailyTaskRepository->close(id);
}

ResultEntity DailyTasksApplication::openDailyTask(const QUuid &id) const
{
    return m_dailyTaskRepository->open(id);
}

ResultEntity DailyTasksApplication::deleteDailyTask(const QUuid &id) const
{
    return m_dailyTaskRepository->delete_(id);
}

ResultEntity DailyTasksApplication::getAllDailyTasks(const QUuid &userId, const QDateTime &date) const
{
    // The date is handed on exactly as given, and the repository matches it against the stored
    // dates.
    return m_dailyTaskRepository->getAll(userId, date);
}

} // namespace tollis::tasks
