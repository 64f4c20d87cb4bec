#pragma once

#include <QDateTime>
#include <QString>

namespace tollis::calendarproviders {

// A stored calendar account: one row of the table
// "CalendarProviderStrovaModel", primary key capId. The kind is kept as
// its raw value, so a row may name a kind this version does not know.
struct CalendarProviderStrovaModel
{
    QString capId;
    QString capProvider;
    QString capDisplayName;
    QString capDescription;
    QString capEmail;
    bool capIsEnabled = true;
    QDateTime capRegisteredAt;
};

} // namespace tollis::calendarproviders
