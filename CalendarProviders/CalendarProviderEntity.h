#pragma once

#include "AccountProviderEnum.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tollis::calendarproviders {

// One registered calendar account. Accounts are told apart by capId; an
// edit is a new record that keeps capId, capProvider, capDisplayName and
// capRegisteredAt of the old one.
struct CalendarProviderEntity
{
    QString capId;
    AccountProviderEnum capProvider = AccountProviderEnum::eventKit;
    QString capDisplayName;
    QString capDescription;
    QString capEmail;
    bool capIsEnabled = true;
    QDateTime capRegisteredAt = QDateTime::currentDateTimeUtc();
};

using CalendarProviderEntityList = QList<CalendarProviderEntity>;

} // namespace tollis::calendarproviders
