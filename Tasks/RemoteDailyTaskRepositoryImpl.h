#pragma once

#include "DailyTaskRepository.h"

#include "APIClient.h"

namespace tollis::tasks {

// The daily-task repository of a Google account, over "/v0/daily-tasks".
// The day is sent as the "date" query (the UTC calendar date of the given
// instant); close and open read the task and send the toggle only when its
// state differs, then check that the answer has the wanted state.
class RemoteDailyTaskRepositoryImpl final : public DailyTaskRepository
{
public:
    explicit RemoteDailyTaskRepositoryImpl(networking::APIClient client);

    [[nodiscard]] ResultEntity new_(const DailyTaskEntity &dailyTask) const override;
    [[nodiscard]] ResultEntity update(const DailyTaskEntity &dailyTask) const override;
    [[nodiscard]] ResultEntity close(const QUuid &id) const override;
    [[nodiscard]] ResultEntity open(const QUuid &id) const override;
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getAll(const QUuid &userId, const QDateTime &date) const override;

private:
    [[nodiscard]] ResultEntity setIsDone(const QUuid &id, bool isDone) const;

    networking::APIClient m_client;
};

} // namespace tollis::tasks
