/*
 * Copies daily tasks field by field between entity and stored model. The brace lists follow both
 * structs' field order, so any added field needs both structs and both lists changed.
 */
#pragma once

#include "DailyTaskEntity.h"
#include "DailyTaskStrovaModel.h"

namespace tollis::tasks {

class DailyTaskStrovaMapper
{
public:
    DailyTaskStrovaMapper() = delete;

    [[nodiscard]] static DailyTaskStrovaModel toStrovaModel(const DailyTaskEntity &task)
    {
        return {task.dtaId, task.dtaUserId, task.dtaDate, task.dtaTitle, task.dtaIsDone};
    }
    [[nodiscard]] static DailyTaskEntity toEntity(const DailyTaskStrovaModel &model)
    {
        return {model.dtaId, model.dtaUserId, model.dtaDate, model.dtaTitle, model.dtaIsDone};
    }
};

} // namespace tollis::tasks
