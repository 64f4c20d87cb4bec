#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace tollis::widget {

// The texts the widget writes. Times are a 12-hour clock with "a.m." and
// "p.m." and ASCII digits whatever the locale says (written by hand: Qt's
// "hh" is a 24-hour field); numbers are plain decimal. Pure; any thread.
namespace ScheduleWidgetFormat {

// "02:05 p.m.", "12:30 a.m.", "12:00 p.m." in `zone`.
[[nodiscard]] QString timeText(const QDateTime &moment, const QTimeZone &zone);
// The same without the marker: "02:05".
[[nodiscard]] QString timeOnlyText(const QDateTime &moment, const QTimeZone &zone);
// Whole minutes (cut towards zero, at least 0) as "1h 30m", "2h" or "45m";
// a length that is not a finite number counts as 0, one beyond the 64-bit
// minute range as the largest.
[[nodiscard]] QString durationText(double seconds);

// The first letter of each word upper-case and every other letter
// lower-case, the same in every locale; a word starts after anything that is
// not a letter, mark or digit.
[[nodiscard]] QString capitalizedWords(const QString &text);
// The full weekday name of `date` in `locale`, capitalised word by word.
[[nodiscard]] QString weekdayName(const QDate &date, const QLocale &locale);

// The badge's day part: the translated " %lld" with the day of the month.
// Without a translation it still reads a blank and the number.
[[nodiscard]] QString dayNumberText(qint64 dayNumber);
// The overflow line: the translated "schedule-widget-more-events" with the
// number of meetings that did not fit.
[[nodiscard]] QString overflowText(qint64 count);

} // namespace ScheduleWidgetFormat

} // namespace tollis::widget
