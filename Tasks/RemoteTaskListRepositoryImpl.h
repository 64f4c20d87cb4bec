#pragma once

#include "TaskListRepository.h"

#include "APIClient.h"

namespace tollis::tasks {

// The task-list repository of a Google account, over "/v0/task-lists".
class RemoteTaskListRepositoryImpl final : public TaskListRepository
{
public:
    explicit RemoteTaskListRepositoryImpl(networking::APIClient client);

    [[nodiscard]] ResultEntity new_(const TaskListEntity &taskList) const override;
    [[nodiscard]] ResultEntity update(const TaskListEntity &taskList) const override;
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override;
    // Query "projectId"; the answer is not filtered again here.
    [[nodiscard]] ResultEntity getAll(const QUuid &prjId) const override;

private:
    networking::APIClient m_client;
};

} // namespace tollis::tasks
