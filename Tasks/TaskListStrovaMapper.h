/*
 * Copies task lists field by field between the entity and the store model; converting one way and
 * back gives the same values.
 */
#pragma once

#include "TaskListEntity.h"
#include "TaskListStrovaModel.h"

namespace tollis::tasks {

class TaskListStrovaMapper
{
public:
    TaskListStrovaMapper() = delete;

    [[nodiscard]] static TaskListStrovaModel toStrovaModel(const TaskListEntity &list)
    {
        // The braces are positional, so a field added to either struct must be added here in the
        // same order.
        return {list.talId, list.prjId, list.talName, list.talDescription, list.talIsDefault};
    }
    [[nodiscard]] static TaskListEntity toEntity(const TaskListStrovaModel &model)
    {
        return {model.talId, model.prjId, model.talName, model.talDescription, model.talIsDefault};
    }
};

} // namespace tollis::tasks
