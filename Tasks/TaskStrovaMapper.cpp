/*
 * Converts tasks between the domain entity and the stored model. Only the quadrant changes form;
 * every other field passes through in the same order.
 */
#include "TaskStrovaMapper.h"

namespace tollis::tasks {

TaskStrovaModel TaskStrovaMapper::toStrovaModel(const TaskEntity &task)
{
    std::optional<QString> tag;
    if (task.tasEisenhowerTag)
        tag = EisenhowerTag::rawValue(*task.tasEisenhowerTag);
    return {task.tasId, task.prjId, task.talId, task.tasTitle, task.tasIsDone, task.tasDueDate, tag};
}

TaskEntity TaskStrovaMapper::toEntity(const TaskStrovaModel &model)
{
    std::optional<EisenhowerTagEnum> tag;
    if (model.tasEisenhowerTag)
        tag = EisenhowerTag::fromRawValue(*model.tasEisenhowerTag);
    return {model.tasId, model.prjId, model.talId, model.tasTitle, model.tasIsDone, model.tasDueDate, tag};
}

} // namespace tollis::tasks
