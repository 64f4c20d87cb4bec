#pragma once

#include <QString>
#include <QUuid>

namespace tollis::tasks {

// A project as the projects store keeps it (table "ProjectStrovaModel", key prjId).
struct ProjectStrovaModel
{
    QUuid prjId;
    QUuid prjUserId;
    QString prjName;
    QString prjDescription;
    bool prjShowEveryDay = false;
};

} // namespace tollis::tasks
