#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tollis::tasks {

// A task as the tasks store keeps it (table "TaskStrovaModel", key tasId):
// the quadrant as its raw value, no quadrant as absent text.
struct TaskStrovaModel
{
    QUuid tasId;
    QUuid prjId;
    QUuid talId;
    QString tasTitle;
    bool tasIsDone = false;
    std::optional<QDateTime> tasDueDate;
    std::optional<QString> tasEisenhowerTag;
};

} // namespace tollis::tasks
