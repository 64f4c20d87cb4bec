/*
 * Maps TaskListEntity values to the JSON bodies of task-list create and update requests, and maps
 * the backend's task-list JSON back to entities. Create carries the parent project as text. Update
 * leaves both identifiers out, because the item path names the list. The response record only
 * becomes an entity once both its identifiers parse as UUIDs.
 */
#include "RemoteTaskListRecords.h"

#include "UUIDText.h"

#include "JsonCoding.h"

namespace tollis::tasks {

CreateTaskListRequestDTO::CreateTaskListRequestDTO(const TaskListEntity &taskList)
    : prjId(UUIDText::lowercaseUUIDString(taskList.prjId))
    , talName(taskList.talName)
    , talDescription(taskList.talDescription)
    , talIsDefault(taskList.talIsDefault)
{
}

void to_json(nlohmann::json &j, const CreateTaskListRequestDTO &record)
{
    j = nlohmann::json{{"prjId", record.prjId},
                       {"talName", record.talName},
                       {"talDescription", record.talDescription},
                       {"talIsDefault", record.talIsDefault}};
}

UpdateTaskListRequestDTO::UpdateTaskListRequestDTO(const TaskListEntity &taskList)
    : talName(taskList.talName)
    , talDescription(taskList.talDescription)
    , talIsDefault(taskList.talIsDefault)
{
}

void to_json(nlohmann::json &j, const UpdateTaskListRequestDTO &record)
{
    j = nlohmann::json{{"talName", record.talName}, {"talDescription", record.talDescription}, {"talIsDefault", record.talIsDefault}};
}

void from_json(const nlohmann::json &j, TaskListResponseDTO &record)
{
    // Each read uses at, so an absent key throws rather than leaving the default that the header
    // declares.
    record.talId = j.at("talId").get<QString>();
    record.prjId = j.at("prjId").get<QString>();
    record.talName = j.at("talName").get<QString>();
    record.talDescription = j.at("talDescription").get<QString>();
    record.talIsDefault = j.at("talIsDefault").get<bool>();
}

std::optional<TaskListEntity> TaskListResponseDTO::toEntity() const
{
    const auto id = UUIDText::parse(talId);
    const auto projectId = UUIDText::parse(prjId);
    // A list whose project identifier does not parse is rejected too, not kept without a parent.
    if (!id || !projectId)
        return std::nullopt;
    return TaskListEntity{*id, *projectId, talName, talDescription, talIsDefault};
}

} // namespace tollis::tasks
