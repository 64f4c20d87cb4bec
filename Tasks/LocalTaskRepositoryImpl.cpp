/*
 * Implements the local task repository as one TasksDatabase call per method, each result returned
 * unchanged.
 */
#include "LocalTaskRepositoryImpl.h"

namespace tollis::tasks {

LocalTaskRepositoryImpl::LocalTaskRepositoryImpl(TasksDatabase database)
    : m_database(std::move(database))
{
}

// new_ and update share saveTask; the store decides between adding and replacing the record.
ResultEntity LocalTaskRepositoryImpl::new_(const TaskEntity &task) const { return m_database.saveTask(task); }
ResultEntity LocalTaskRepositoryImpl::update(const TaskEntity &task) const { return m_database.saveTask(task); }
// close and open are one store call, setTaskIsDone, with true or false.
ResultEntity LocalTaskRepositoryImpl::close(const QUuid &id) const { return m_database.setTaskIsDone(id, true); }
ResultEntity LocalTaskRepositoryImpl::open(const QUuid &id) const { return m_database.setTaskIsDone(id, false); }
// The optional due date goes to the store unchanged, an empty one included.
ResultEntity LocalTaskRepositoryImpl::setDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const
{
    return m_database.setTaskDueDate(id, dueDate);
}
ResultEntity LocalTaskRepositoryImpl::delete_(const QUuid &id) const { return m_database.deleteTask(id); }
// Removes the done tasks of the list talId in one store call.
ResultEntity LocalTaskRepositoryImpl::deleteCompleted(const QUuid &talId) const { return m_database.deleteCompletedTasks(talId); }
ResultEntity LocalTaskRepositoryImpl::getOne(const QUuid &id) const { return m_database.getOneTask(id); }
ResultEntity LocalTaskRepositoryImpl::getAll(const QUuid &talId) const { return m_database.getAllTasks(talId); }

} // namespace tollis::tasks
