/*
 * Turns ProjectEntity values into the JSON bodies of project create and update requests, and turns
 * the backend's project JSON back into entities. The request records are built from an entity and
 * written with to_json. The response record is filled by from_json and then converted by toEntity,
 * which is the only step that checks identifiers.
 */
#include "RemoteProjectRecords.h"

#include "UUIDText.h"

#include "JsonCoding.h"

namespace tollis::tasks {

CreateProjectRequestDTO::CreateProjectRequestDTO(const ProjectEntity &project)
    : prjUserId(UUIDText::lowercaseUUIDString(project.prjUserId))
    , prjName(project.prjName)
    , prjDescription(project.prjDescription)
    , prjShowEveryDay(project.prjShowEveryDay)
{
}

void to_json(nlohmann::json &j, const CreateProjectRequestDTO &record)
{
    j = nlohmann::json{{"prjUserId", record.prjUserId},
                       {"prjName", record.prjName},
                       {"prjDescription", record.prjDescription},
                       {"prjShowEveryDay", record.prjShowEveryDay}};
}

UpdateProjectRequestDTO::UpdateProjectRequestDTO(const ProjectEntity &project)
    : prjName(project.prjName)
    , prjDescription(project.prjDescription)
    , prjShowEveryDay(project.prjShowEveryDay)
{
}

void to_json(nlohmann::json &j, const UpdateProjectRequestDTO &record)
{
    j = nlohmann::json{{"prjName", record.prjName},
                       {"prjDescription", record.prjDescription},
                       {"prjShowEveryDay", record.prjShowEveryDay}};
}

void from_json(const nlohmann::json &j, ProjectResponseDTO &record)
{
    // at throws when a key is missing, so a project that lacks any key fails to parse instead of
    // keeping a default.
    record.prjId = j.at("prjId").get<QString>();
    record.prjUserId = j.at("prjUserId").get<QString>();
    record.prjName = j.at("prjName").get<QString>();
    record.prjDescription = j.at("prjDescription").get<QString>();
    record.prjShowEveryDay = j.at("prjShowEveryDay").get<bool>();
}

std::optional<ProjectEntity> ProjectResponseDTO::toEntity() const
{
    const auto id = UUIDText::parse(prjId);
    const auto userId = UUIDText::parse(prjUserId);
    // Either bad identifier rejects the whole record; the name, description and flag are never
    // checked.
    if (!id || !userId)
        return std::nullopt;
    return ProjectEntity{*id, *userId, prjName, prjDescription, prjShowEveryDay};
}

} // namespace tollis::tasks
