/*
 * Converts daily tasks to the backend's JSON bodies and back, renaming the application's dta
 * fields to the wire's tas keys. Creates send owner, date and title; updates send the title;
 * responses need all five keys.
 */
#include "RemoteDailyTaskRecords.h"

#include "UUIDText.h"

#include "JsonCoding.h"

namespace tollis::tasks {

CreateDailyTaskRequestDTO::CreateDailyTaskRequestDTO(const DailyTaskEntity &dailyTask)
    : tasUserId(UUIDText::lowercaseUUIDString(dailyTask.dtaUserId))
    , tasDate(dailyTask.dtaDate)
    , tasTitle(dailyTask.dtaTitle)
{
}

void to_json(nlohmann::json &j, const CreateDailyTaskRequestDTO &record)
{
    j = nlohmann::json{{"tasUserId", record.tasUserId}, {"tasDate", record.tasDate}, {"tasTitle", record.tasTitle}};
}

UpdateDailyTaskRequestDTO::UpdateDailyTaskRequestDTO(const DailyTaskEntity &dailyTask)
    : tasTitle(dailyTask.dtaTitle)
{
}

void to_json(nlohmann::json &j, const UpdateDailyTaskRequestDTO &record)
{
    j = nlohmann::json{{"tasTitle", record.tasTitle}};
}

void from_json(const nlohmann::json &j, DailyTaskResponseDTO &record)
{
    record.tasId = j.at("tasId").get<QString>();
    record.tasUserId = j.at("tasUserId").get<QString>();
    record.tasDate = j.at("tasDate").get<QDateTime>();
    record.tasTitle = j.at("tasTitle").get<QString>();
    // tasIsDone must be a JSON boolean, and json::at throws for any missing key.
    record.tasIsDone = j.at("tasIsDone").get<bool>();
}

std::optional<DailyTaskEntity> DailyTaskResponseDTO::toEntity() const
{
    const auto id = UUIDText::parse(tasId);
    const auto userId = UUIDText::parse(tasUserId);
    // Either identifier failing to parse rejects the whole task.
    if (!id || !userId)
        return std::nullopt;
    return DailyTaskEntity{*id, *userId, tasDate, tasTitle, tasIsDone};
}

} // namespace tollis::tasks
