#pragma once

#include "DailyTaskEntity.h"
#include "TaskResult.h"

#include "StrovaConfiguration.h"

namespace tollis::tasks {

// The encrypted daily-task store (service "Tasks.DailyTask");
// every operation runs on the store's kept connection.
class DailyTasksDatabase
{
public:
    [[nodiscard]] static ResultEntity make();

    [[nodiscard]] ResultEntity saveDailyTask(const DailyTaskEntity &dailyTask) const;
    [[nodiscard]] ResultEntity deleteDailyTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity getOneDailyTask(const QUuid &id) const;
    // data: QList<DailyTaskEntity> of the user whose date is exactly `date`.
    [[nodiscard]] ResultEntity getAllDailyTasks(const QUuid &userId, const QDateTime &date) const;
    // data: bool, whether the user has a daily task on any day; absent on failure.
    [[nodiscard]] ResultEntity hasAnyDailyTasks(const QUuid &userId) const;
    [[nodiscard]] ResultEntity setDailyTaskIsDone(const QUuid &id, bool isDone) const;

private:
    explicit DailyTasksDatabase(calendarproviders::StrovaConfiguration configuration);

    calendarproviders::StrovaConfiguration m_configuration;
};

} // namespace tollis::tasks
