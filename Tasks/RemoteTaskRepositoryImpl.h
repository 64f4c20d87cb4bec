#pragma once

#include "TaskRepository.h"

#include "APIClient.h"

namespace tollis::tasks {

// The task repository of a Google account, over "/v0/tasks". close, open
// and setDueDate read the task and write back a changed copy (GET, PUT);
// deleteCompleted goes to the list's "completed-tasks" below "/v0/task-lists".
class RemoteTaskRepositoryImpl final : public TaskRepository
{
public:
    explicit RemoteTaskRepositoryImpl(networking::APIClient client);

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
    [[nodiscard]] ResultEntity setIsDone(const QUuid &id, bool isDone) const;

    networking::APIClient m_client;
};

} // namespace tollis::tasks
