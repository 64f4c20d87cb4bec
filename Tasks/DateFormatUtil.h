#pragma once

#include <QDateTime>
#include <QString>

namespace tollis::tasks {

class DateFormatUtil
{
public:
    DateFormatUtil() = delete;

    // "yyyy-MM-dd" of the instant's Gregorian calendar date in UTC, with
    // ASCII digits, whatever the user's locale and calendar: it is a wire
    // format, not display text. Empty for an invalid date.
    [[nodiscard]] static QString yyyyMMdd(const QDateTime &instant);
};

} // namespace tollis::tasks
