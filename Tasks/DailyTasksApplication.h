#pragma once

#include "DailyTaskRepository.h"

#include <memory>

namespace tollis::tasks {

// The use cases of the daily checklist; only new and edit apply a rule.
class DailyTasksApplication
{
public:
    explicit DailyTasksApplication(std::shared_ptr<DailyTaskRepository> dailyTaskRepository);

    [[nodiscard]] ResultEntity newDailyTask(const DailyTaskEntity &dailyTask) const;
    [[nodiscard]] ResultEntity editDailyTask(const DailyTaskEntity &dailyTask) const;
    [[nodiscard]] ResultEntity closeDailyTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity openDailyTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity deleteDailyTask(const QUuid &id) const;
    // data: QList<DailyTaskEntity>.
    [[nodiscard]] ResultEntity getAllDailyTasks(const QUuid &userId, const QDateTime &date) const;

private:
    std::shared_ptr<DailyTaskRepository> m_dailyTaskRepository;
};

} // namespace tollis::tasks
