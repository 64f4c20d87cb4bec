#pragma once

#include <QString>
#include <QUuid>

namespace tollis::tasks {

// One project of one user. Build with designated initialisers; the
// identifier defaults to a new UUID.
struct ProjectEntity
{
    QUuid prjId = QUuid::createUuid();
    QUuid prjUserId{};
    QString prjName{};
    QString prjDescription{};
    bool prjShowEveryDay = false;
};

} // namespace tollis::tasks
