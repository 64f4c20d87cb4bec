#include "DateFormatUtil.h"

namespace tollis::tasks {

QString DateFormatUtil::yyyyMMdd(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    // QDate is proleptic Gregorian; asprintf never localises digits.
    const QDate date = instant.toUTC().date();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace tollis::tasks
