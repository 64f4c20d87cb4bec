#pragma once

#include <QString>
#include <QUuid>

namespace tollis::tasks {

// One list of tasks inside a project; at most one list of a project should
// carry the default flag (TaskListsApplication::setDefaultTaskList).
struct TaskListEntity
{
    QUuid talId = QUuid::createUuid();
    QUuid prjId{};
    QString talName{};
    QString talDescription{};
    bool talIsDefault = false;
};

} // namespace tollis::tasks
