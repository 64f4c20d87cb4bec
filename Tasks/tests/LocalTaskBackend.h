#pragma once

#include "BitacoraDatabase.h"
#include "DailyTasksDatabase.h"
#include "LocalBitacoraRepositoryImpl.h"
#include "LocalDailyTaskRepositoryImpl.h"
#include "LocalProjectRepositoryImpl.h"
#include "LocalTaskListRepositoryImpl.h"
#include "LocalTaskRepositoryImpl.h"
#include "ProjectsDatabase.h"
#include "TaskListsDatabase.h"
#include "TasksDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace tollis::tasks::test {

// Makes a store through its make() and fails the test when it cannot.
template<typename Database>
Database madeStore()
{
    const auto made = Database::make();
    EXPECT_TRUE(made.result) << made.failureText().toStdString();
    const auto database = made.template dataAs<Database>();
    if (!database)
        throw std::runtime_error("store could not be made");
    return *database;
}

// The five repositories over the real encrypted stores in this test's data
// folder, with keys in the test keyring.
struct LocalTaskBackend
{
    QUuid userId = QUuid::createUuid();
    std::shared_ptr<ProjectRepository> projectRepository = std::make_shared<LocalProjectRepositoryImpl>(madeStore<ProjectsDatabase>());
    std::shared_ptr<TaskListRepository> taskListRepository =
        std::make_shared<LocalTaskListRepositoryImpl>(madeStore<TaskListsDatabase>());
    std::shared_ptr<TaskRepository> taskRepository = std::make_shared<LocalTaskRepositoryImpl>(madeStore<TasksDatabase>());
    std::shared_ptr<DailyTaskRepository> dailyTaskRepository =
        std::make_shared<LocalDailyTaskRepositoryImpl>(madeStore<DailyTasksDatabase>());
    std::shared_ptr<BitacoraRepository> bitacoraRepository =
        std::make_shared<LocalBitacoraRepositoryImpl>(madeStore<BitacoraDatabase>());
};

} // namespace tollis::tasks::test
