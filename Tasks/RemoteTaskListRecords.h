#pragma once

#include "TaskListEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tollis::tasks {

// Body of a task-list create: no identifier, the project in lower case.
struct CreateTaskListRequestDTO
{
    explicit CreateTaskListRequestDTO(const TaskListEntity &taskList);
    QString prjId;
    QString talName;
    QString talDescription;
    bool talIsDefault = false;
};
void to_json(nlohmann::json &j, const CreateTaskListRequestDTO &record);

// Body of a task-list update: neither identifier nor project.
struct UpdateTaskListRequestDTO
{
    explicit UpdateTaskListRequestDTO(const TaskListEntity &taskList);
    QString talName;
    QString talDescription;
    bool talIsDefault = false;
};
void to_json(nlohmann::json &j, const UpdateTaskListRequestDTO &record);

// A task list as the backend sends it; every key required.
struct TaskListResponseDTO
{
    QString talId;
    QString prjId;
    QString talName;
    QString talDescription;
    bool talIsDefault = false;

    [[nodiscard]] std::optional<TaskListEntity> toEntity() const;
};
void from_json(const nlohmann::json &j, TaskListResponseDTO &record);

} // namespace tollis::tasks
