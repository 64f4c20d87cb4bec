#pragma once

#include "DailyTaskEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// The one rule of daily tasks: a title.
class DailyTaskDomain
{
public:
    DailyTaskDomain() = delete;

    [[nodiscard]] static ResultEntity validate(const DailyTaskEntity &dailyTask);
};

} // namespace tollis::tasks
