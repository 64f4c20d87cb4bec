#pragma once

#include <QString>
#include <QUuid>

namespace tollis::tasks {

// A task list as the task-list store keeps it (table "TaskListStrovaModel", key talId).
struct TaskListStrovaModel
{
    QUuid talId;
    QUuid prjId;
    QString talName;
    QString talDescription;
    bool talIsDefault = false;
};

} // namespace tollis::tasks
