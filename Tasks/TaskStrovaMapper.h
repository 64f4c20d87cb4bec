#pragma once

#include "TaskEntity.h"
#include "TaskStrovaModel.h"

namespace tollis::tasks {

class TaskStrovaMapper
{
public:
    TaskStrovaMapper() = delete;

    [[nodiscard]] static TaskStrovaModel toStrovaModel(const TaskEntity &task);
    // A tag text that is no quadrant's raw value reads as no quadrant.
    [[nodiscard]] static TaskEntity toEntity(const TaskStrovaModel &model);
};

} // namespace tollis::tasks
