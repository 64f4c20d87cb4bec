/*
 * Forwards each daily-task repository call to one DailyTasksDatabase operation and returns that
 * result unchanged.
 */
#pragma once

#include "DailyTaskRepository.h"
#include "DailyTasksDatabase.h"

namespace tollis::tasks {

// The daily-task repository of a local account: one store operation per call.
class LocalDailyTaskRepositoryImpl final : public DailyTaskRepository
{
public:
    explicit LocalDailyTaskRepositoryImpl(DailyTasksDatabase database)
        : m_database(std::move(database))
    {
    }

    // new_ and update share saveDailyTask; the store decides between adding and replacing.
    [[nodiscard]] ResultEntity new_(const DailyTaskEntity &dailyTask) const override { return m_database.saveDailyTask(dailyTask); }
    [[nodiscard]] ResultEntity update(const DailyTaskEntity &dailyTask) const override { return m_database.saveDailyTask(dailyTask); }
    // close and open are the same store call, with the done flag set to true or false.
    [[nodiscard]] ResultEntity close(const QUuid &id) const override { return m_database.setDailyTaskIsDone(id, true); }
    [[nodiscard]] ResultEntity open(const QUuid &id) const override { return m_database.setDailyTaskIsDone(id, false); }
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override { return m_database.deleteDailyTask(id); }
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override { return m_database.getOneDailyTask(id); }
    [[nodiscard]] ResultEntity getAll(const QUuid &userId, const QDateTime &date) const override
    {
        // The user id and the date go to the store untouched; matching tasks to that date is done
        // by the store's query.
        return m_database.getAllDailyTasks(userId, date);
    }

private:
    DailyTasksDatabase m_database;
};

} // namespace tollis::tasks
