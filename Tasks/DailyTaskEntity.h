#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace tollis::tasks {

// One checklist item of one user on one day. `dtaDate` is the instant the
// day starts, as the caller normalised it; it is compared exactly.
struct DailyTaskEntity
{
    QUuid dtaId = QUuid::createUuid();
    QUuid dtaUserId{};
    QDateTime dtaDate{};
    QString dtaTitle{};
    bool dtaIsDone = false;
};

} // namespace tollis::tasks
