#include "ScheduleWidgetFormat.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace tollis::widget::ScheduleWidgetFormat {

namespace {

QString twoDigits(int value)
{
    // QString::arg with an integer and no "L" flag writes ASCII digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString clockText(const QDateTime &moment, const QTimeZone &zone, bool withMarker)
{
    const QTime time = moment.toTimeZone(zone).time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString text = twoDigits(hour12) + QLatin1Char(':') + twoDigits(time.minute());
    if (withMarker)
        text += time.hour() < 12 ? QStringLiteral(" a.m.") : QStringLiteral(" p.m.");
    return text;
}

// `translated` with `number` in place of its "%1"; a text without a
// placeholder (an untranslated key among them) reads as `fallback`.
QString withNumber(const QString &translated, qint64 number, const QString &fallback)
{
    const QString format = translated.contains(QStringLiteral("%1")) ? translated : fallback;
    return format.arg(number);
}

} // namespace

QString timeText(const QDateTime &moment, const QTimeZone &zone)
{
    return clockText(moment, zone, true);
}

QString timeOnlyText(const QDateTime &moment, const QTimeZone &zone)
{
    return clockText(moment, zone, false);
}

QString durationText(double seconds)
{
    qint64 totalMinutes = 0;
    if (std::isfinite(seconds) && seconds > 0) {
        const double minutes = std::trunc(seconds / 60.0);
        // 2^63 is the first double beyond the range.
        totalMinutes = minutes >= 9223372036854775808.0 ? std::numeric_limits<qint64>::max() : qint64(minutes);
    }
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes % 60;
    if (hours == 0)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

QString capitalizedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    // Code points rather than UTF-16 units, so letters beyond the basic
    // plane change case too.
    for (const char32_t codePoint : text.toUcs4()) {
        const bool partOfWord = QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
        const char32_t mapped = !partOfWord ? codePoint
            : atWordStart                  ? QChar::toUpper(codePoint)
                                           : QChar::toLower(codePoint);
        result += QString::fromUcs4(&mapped, 1);
        atWordStart = !partOfWord;
    }
    return result;
}

QString weekdayName(const QDate &date, const QLocale &locale)
{
    return capitalizedWords(locale.dayName(date.dayOfWeek(), QLocale::LongFormat));
}

QString dayNumberText(qint64 dayNumber)
{
    return withNumber(qtTrId(" %lld"), dayNumber, QStringLiteral(" %1"));
}

QString overflowText(qint64 count)
{
    return withNumber(qtTrId("schedule-widget-more-events"), count, QStringLiteral("+%1"));
}

} // namespace tollis::widget::ScheduleWidgetFormat
