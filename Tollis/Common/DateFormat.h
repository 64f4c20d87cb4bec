#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace tollis::app {

// The application's date and time texts, in one place per format, derived
// from the locale's own long date and short time patterns (Qt has no
// skeletons): fields we do not want are removed with the separator that
// belongs to them, so each locale keeps its own order and words.
// 12- or 24-hour as the locale says.
namespace DateFormat {

// "March 14" / "14 de marzo" / "14. März".
[[nodiscard]] QString monthDay(const QDate &date, const QLocale &locale = QLocale());
// "Saturday, March 14" / "sábado, 14 de marzo".
[[nodiscard]] QString weekdayDayMonth(const QDate &date, const QLocale &locale = QLocale());
// "9:30 AM" / "9:30" / "09:30".
[[nodiscard]] QString hourMinute(const QTime &time, const QLocale &locale = QLocale());
// "9 AM" / "09": hour labels of a timeline.
[[nodiscard]] QString hour(const QTime &time, const QLocale &locale = QLocale());
// "9:30" without a day period, also in 12-hour locales.
[[nodiscard]] QString hourMinuteWithoutDayPeriod(const QTime &time, const QLocale &locale = QLocale());
// The month's standalone (nominative) wide name: "March" / "marzo".
[[nodiscard]] QString monthName(int month, const QLocale &locale = QLocale());
// The weekday's standalone wide name: "Saturday" / "sábado".
[[nodiscard]] QString weekdayName(const QDate &date, const QLocale &locale = QLocale());
// A month title: "March 2026" / "marzo 2026"; the year without a group
// separator, in the locale's digits.
[[nodiscard]] QString monthYear(const QDate &date, const QLocale &locale = QLocale());
// The day of the month in the locale's digits: "14".
[[nodiscard]] QString dayNumber(const QDate &date, const QLocale &locale = QLocale());
// A time of day typed by the user: the locale's own short form ("9:30 PM",
// "21:30"), or a common one ("21:30", "21.30", "9:30pm", "9 pm", "21");
// nothing when it reads as none of them.
[[nodiscard]] std::optional<QTime> parseHourMinute(const QString &text, const QLocale &locale = QLocale());

// `text` with its first letter upper-cased in the locale ("marzo" → "Marzo").
[[nodiscard]] QString capitalizedFirst(const QString &text, const QLocale &locale = QLocale());

// The patterns behind the texts above, for tests and for callers that
// format several values alike.
[[nodiscard]] QString monthDayPattern(const QLocale &locale);
[[nodiscard]] QString weekdayDayMonthPattern(const QLocale &locale);
[[nodiscard]] QString hourMinutePattern(const QLocale &locale);
[[nodiscard]] QString hourPattern(const QLocale &locale);
[[nodiscard]] QString hourMinuteWithoutDayPeriodPattern(const QLocale &locale);

} // namespace DateFormat

} // namespace tollis::app
