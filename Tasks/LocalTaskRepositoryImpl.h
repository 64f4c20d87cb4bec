#pragma once

#include "TaskRepository.h"
#include "TasksDatabase.h"

namespace tollis::tasks {

// The task repository of a local account: each call is one tasks-store
// operation, its result handed back unchanged. new and update carry no data.
class LocalTaskRepositoryImpl final : public TaskRepository
{
public:
    explicit LocalTaskRepositoryImpl(TasksDatabase database);

    [[nodiscard]] ResultEntity new_(const TaskEntity &task) const override;
    [[nodiscard]] ResultEntity update(const TaskEntity &task) const override;
    [[nodiscard]] ResultEntity close(const QUuid &id) const override;
    [[nodiscard]] ResultEntity open(const QUuid &id) const override;
    [[nodiscard]] ResultEntity setDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const override;
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override;
    [[nodiscard]] ResultEntity deleteCompleted(const QUuid &talId) const override;
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getAll(const QUuid &talId) const override;

private:
    TasksDatabase m_database;
};

} // namespace tollis::tasks
