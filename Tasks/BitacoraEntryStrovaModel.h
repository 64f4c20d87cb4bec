#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace tollis::tasks {

// A logbook entry as the logbook store keeps it (table
// "BitacoraEntryStrovaModel", key bteId).
struct BitacoraEntryStrovaModel
{
    QUuid bteId;
    QUuid bteUserId;
    QUuid prjId;
    QDateTime bteDate;
    QString bteContent;
};

} // namespace tollis::tasks
