#pragma once

#include "ProjectEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tollis::tasks {

// Body of a project create: no identifier, the owner in lower case.
struct CreateProjectRequestDTO
{
    explicit CreateProjectRequestDTO(const ProjectEntity &project);
    QString prjUserId;
    QString prjName;
    QString prjDescription;
    bool prjShowEveryDay = false;
};
void to_json(nlohmann::json &j, const CreateProjectRequestDTO &record);

// Body of a project update: neither identifier nor owner.
struct UpdateProjectRequestDTO
{
    explicit UpdateProjectRequestDTO(const ProjectEntity &project);
    QString prjName;
    QString prjDescription;
    bool prjShowEveryDay = false;
};
void to_json(nlohmann::json &j, const UpdateProjectRequestDTO &record);

// A project as the backend sends it; every key required.
struct ProjectResponseDTO
{
    QString prjId;
    QString prjUserId;
    QString prjName;
    QString prjDescription;
    bool prjShowEveryDay = false;

    // Nothing when an identifier is not UUID text.
    [[nodiscard]] std::optional<ProjectEntity> toEntity() const;
};
void from_json(const nlohmann::json &j, ProjectResponseDTO &record);

} // namespace tollis::tasks
