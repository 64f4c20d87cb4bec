#pragma once

#include "DailyTaskEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// Where daily tasks are kept; the contract is ProjectRepository's.
class DailyTaskRepository
{
public:
    virtual ~DailyTaskRepository() = default;

    [[nodiscard]] virtual ResultEntity new_(const DailyTaskEntity &dailyTask) const = 0;
    [[nodiscard]] virtual ResultEntity update(const DailyTaskEntity &dailyTask) const = 0;
    [[nodiscard]] virtual ResultEntity close(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity open(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity delete_(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getOne(const QUuid &id) const = 0;
    // The user's items of the day that starts at `date`.
    [[nodiscard]] virtual ResultEntity getAll(const QUuid &userId, const QDateTime &date) const = 0;
};

} // namespace tollis::tasks
