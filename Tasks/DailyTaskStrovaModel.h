#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace tollis::tasks {

// A daily task as the daily-task store keeps it (table "DailyTaskStrovaModel",
// key dtaId); the date is the exact instant the entity carried.
struct DailyTaskStrovaModel
{
    QUuid dtaId;
    QUuid dtaUserId;
    QDateTime dtaDate;
    QString dtaTitle;
    bool dtaIsDone = false;
};

} // namespace tollis::tasks
