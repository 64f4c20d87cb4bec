#pragma once

#include "DailyTaskEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tollis::tasks {

// Body of a daily-task create; the wire keys carry "tas", not "dta".
struct CreateDailyTaskRequestDTO
{
    explicit CreateDailyTaskRequestDTO(const DailyTaskEntity &dailyTask);
    QString tasUserId;
    QDateTime tasDate;
    QString tasTitle;
};
void to_json(nlohmann::json &j, const CreateDailyTaskRequestDTO &record);

// Body of a daily-task update: the title alone.
struct UpdateDailyTaskRequestDTO
{
    explicit UpdateDailyTaskRequestDTO(const DailyTaskEntity &dailyTask);
    QString tasTitle;
};
void to_json(nlohmann::json &j, const UpdateDailyTaskRequestDTO &record);

// A daily task as the backend sends it; every key required.
struct DailyTaskResponseDTO
{
    QString tasId;
    QString tasUserId;
    QDateTime tasDate;
    QString tasTitle;
    bool tasIsDone = false;

    [[nodiscard]] std::optional<DailyTaskEntity> toEntity() const;
};
void from_json(const nlohmann::json &j, DailyTaskResponseDTO &record);

} // namespace tollis::tasks
