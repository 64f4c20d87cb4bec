#pragma once

#include "EventKitCalendarInfoEntity.h"

#include <QList>
#include <QString>

namespace tollis::meetings {

// One calendar account of the calendar folder with its calendars, as the
// calendar pane lists them.
struct EventKitAccountCalendarsEntity
{
    QString eacId;           // the source's identifier
    QString eacAccountTitle; // the source's title
    QString eacAccountType;  // EventKitSourceTypeEnum::description of its kind
    QList<EventKitCalendarInfoEntity> eacCalendars;

    [[nodiscard]] const QString &id() const { return eacId; }
};

} // namespace tollis::meetings
