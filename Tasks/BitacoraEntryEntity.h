#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace tollis::tasks {

// One logbook note of one user for one project and one day.
struct BitacoraEntryEntity
{
    QUuid bteId = QUuid::createUuid();
    QUuid bteUserId{};
    QUuid prjId{};
    QDateTime bteDate{};
    QString bteContent{};
};

} // namespace tollis::tasks
