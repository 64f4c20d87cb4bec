#pragma once

#include "TaskEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tollis::tasks {

// Body of a task create: no identifier, no done flag; absent due date and
// quadrant are left out of the JSON.
struct CreateTaskRequestDTO
{
    explicit CreateTaskRequestDTO(const TaskEntity &task);
    QString prjId;
    QString talId;
    QString tasTitle;
    std::optional<QDateTime> tasDueDate;
    std::optional<QString> tasEisenhowerTag;
};
void to_json(nlohmann::json &j, const CreateTaskRequestDTO &record);

// Body of a task update: the whole editable state, no identifier, project
// or list; an absent due date or quadrant is expressed by the missing key.
struct UpdateTaskRequestDTO
{
    explicit UpdateTaskRequestDTO(const TaskEntity &task);
    QString tasTitle;
    bool tasIsDone = false;
    std::optional<QDateTime> tasDueDate;
    std::optional<QString> tasEisenhowerTag;
};
void to_json(nlohmann::json &j, const UpdateTaskRequestDTO &record);

// Body of the deletion of a list's done tasks: {"confirm": true}.
struct DeleteCompletedTasksRequestDTO
{
    explicit DeleteCompletedTasksRequestDTO(bool confirmed)
        : confirm(confirmed)
    {
    }
    bool confirm = true;
};
void to_json(nlohmann::json &j, const DeleteCompletedTasksRequestDTO &record);

// A task as the backend sends it; due date and quadrant may be missing or null.
struct TaskResponseDTO
{
    QString tasId;
    QString prjId;
    QString talId;
    QString tasTitle;
    bool tasIsDone = false;
    std::optional<QDateTime> tasDueDate;
    std::optional<QString> tasEisenhowerTag;

    // Nothing when an identifier is not UUID text; an unknown wire name
    // leaves the task without a quadrant.
    [[nodiscard]] std::optional<TaskEntity> toEntity() const;
};
void from_json(const nlohmann::json &j, TaskResponseDTO &record);

} // namespace tollis::tasks
