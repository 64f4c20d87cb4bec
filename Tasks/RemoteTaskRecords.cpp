/*
 * Converts between TaskEntity and the backend's task JSON. Request records copy the editable
 * fields from an entity and translate the Eisenhower tag to its wire name with
 * EisenhowerTagRemoteMapper. to_json writes the required keys and adds the due date and tag
 * through putOptional. Responses are read by from_json, with only the due date and tag optional,
 * and toEntity maps the wire tag back and checks all three identifiers.
 */
#include "RemoteTaskRecords.h"

#include "EisenhowerTagRemoteMapper.h"
#include "UUIDText.h"

#include "JsonCoding.h"

namespace tollis::tasks {

using networking::getOptional;
using networking::putOptional;

CreateTaskRequestDTO::CreateTaskRequestDTO(const TaskEntity &task)
    : prjId(UUIDText::lowercaseUUIDString(task.prjId))
    , talId(UUIDText::lowercaseUUIDString(task.talId))
    , tasTitle(task.tasTitle)
    , tasDueDate(task.tasDueDate)
    , tasEisenhowerTag(EisenhowerTagRemoteMapper::toRemote(task.tasEisenhowerTag))
{
}

void to_json(nlohmann::json &j, const CreateTaskRequestDTO &record)
{
    // Create sends no done flag, so the state of a new task is left to the server.
    j = nlohmann::json{{"prjId", record.prjId}, {"talId", record.talId}, {"tasTitle", record.tasTitle}};
    putOptional(j, "tasDueDate", record.tasDueDate);
    putOptional(j, "tasEisenhowerTag", record.tasEisenhowerTag);
}

UpdateTaskRequestDTO::UpdateTaskRequestDTO(const TaskEntity &task)
    : tasTitle(task.tasTitle)
    , tasIsDone(task.tasIsDone)
    , tasDueDate(task.tasDueDate)
    , tasEisenhowerTag(EisenhowerTagRemoteMapper::toRemote(task.tasEisenhowerTag))
{
}

void to_json(nlohmann::json &j, const UpdateTaskRequestDTO &record)
{
    j = nlohmann::json{{"tasTitle", record.tasTitle}, {"tasIsDone", record.tasIsDone}};
    putOptional(j, "tasDueDate", record.tasDueDate);
    putOptional(j, "tasEisenhowerTag", record.tasEisenhowerTag);
}

void to_json(nlohmann::json &j, const DeleteCompletedTasksRequestDTO &record)
{
    // The flag is written as given; the repository passes true.
    j = nlohmann::json{{"confirm", record.confirm}};
}

void from_json(const nlohmann::json &j, TaskResponseDTO &record)
{
    record.tasId = j.at("tasId").get<QString>();
    record.prjId = j.at("prjId").get<QString>();
    record.talId = j.at("talId").get<QString>();
    record.tasTitle = j.at("tasTitle").get<QString>();
    record.tasIsDone = j.at("tasIsDone").get<bool>();
    // Only these two keys go through getOptional; every other key is read with at and must be
    // present.
    record.tasDueDate = getOptional<QDateTime>(j, "tasDueDate");
    record.tasEisenhowerTag = getOptional<QString>(j, "tasEisenhowerTag");
}

std::optional<TaskEntity> TaskResponseDTO::toEntity() const
{
    const auto id = UUIDText::parse(tasId);
    const auto projectId = UUIDText::parse(prjId);
    const auto listId = UUIDText::parse(talId);
    if (!id || !projectId || !listId)
        return std::nullopt;
    return TaskEntity{*id, *projectId, *listId, tasTitle, tasIsDone, tasDueDate, EisenhowerTagRemoteMapper::toLocal(tasEisenhowerTag)};
}

} // namespace tollis::tasks
