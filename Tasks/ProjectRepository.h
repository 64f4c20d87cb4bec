#pragma once

#include "ProjectEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// Where the project use cases keep projects: the local store or the backend.
// Every call is synchronous (run it on a worker thread) and never throws.
// Contract of all task repositories: a failure carries no data; a
// successful list carries a list (QList of the entity), possibly empty;
// getOne of an unknown id fails; new/update may carry the stored record.
// "new" and "delete" are keywords here, hence `new_` and `delete_`.
class ProjectRepository
{
public:
    virtual ~ProjectRepository() = default;

    [[nodiscard]] virtual ResultEntity new_(const ProjectEntity &project) const = 0;
    [[nodiscard]] virtual ResultEntity update(const ProjectEntity &project) const = 0;
    [[nodiscard]] virtual ResultEntity delete_(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getOne(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getAll(const QUuid &userId) const = 0;
};

} // namespace tollis::tasks
