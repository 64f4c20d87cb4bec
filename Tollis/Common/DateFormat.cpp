/*
 * Derives display patterns by tokenizing the locale's long date or short time pattern into field
 * runs and literal runs. It drops the unwanted fields together with the separator that belongs to
 * them, then reassembles the rest. A literal starting with a letter stays attached to the field
 * before it, while one starting with a space or punctuation is treated as a separator. Each
 * formatter recomputes its pattern from the locale on every call and passes it to
 * QLocale::toString. parseHourMinute tries the locale's own pattern first and then fixed
 * fallbacks, in order.
 */
#include "DateFormat.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace tollis::app::DateFormat {

namespace {

// A date/time pattern as Qt writes it: runs of one field letter, and
// literals (quoted text or anything that is not a letter).
struct Item
{
    // True for a run of one field letter or an a/A day-period pair; false for a literal, which may
    // hold several adjacent characters and quoted texts merged together.
    bool isField = false;
    QString text;
};

bool isFieldLetter(QChar c)
{
    // 'P' is excluded, so a lone P is a literal; a p or P after a or A is absorbed by tokenize
    // into a day-period field instead.
    return QStringLiteral("dMyhHmszaAtP").contains(c) && c != QLatin1Char('P');
}

QList<Item> tokenize(const QString &pattern)
{
    QList<Item> items;
    // Adjacent literals merge into one item, so a separator such as ", " is kept or removed as a
    // whole.
    auto appendLiteral = [&items](const QString &text) {
        if (!items.isEmpty() && !items.last().isField)
            items.last().text += text;
        else
            items.append({false, text});
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text runs to the next lone quote; '' is a quote.
            qsizetype end = i + 1;
            while (end < pattern.size()) {
                if (pattern.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // When no closing quote exists, end equals the pattern's size and the rest of the
            // pattern becomes the literal. The quotes stay in the text so the reassembled pattern
            // keeps Qt quoting.
            appendLiteral(pattern.mid(i, end + 1 - i));
            i = end + 1;
        } else if (isFieldLetter(c)) {
            qsizetype end = i + 1;
            // An a or A followed by p or P forms one two-letter field such as "AP". Any other
            // letter takes its whole run of repeats, so "dddd" or "yyyy" become single items.
            if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && end < pattern.size()
                && pattern.at(end).toLower() == QLatin1Char('p')) {
                ++end;
            } else {
                while (end < pattern.size() && pattern.at(end) == c)
                    ++end;
            }
            items.append({true, pattern.mid(i, end - i)});
            i = end;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return items;
}

// The first visible character of a literal, quotes skipped.
QChar leadingCharacter(const QString &literal)
{
    for (QChar c : literal) {
        if (c != QLatin1Char('\''))
            return c;
    }
    return {};
}

// A literal that starts with a letter (年, 月, 日) is a suffix of the field
// before it; one that starts with a space or punctuation separates fields.
bool bindsToPrevious(const Item &literal)
{
    const QChar c = leadingCharacter(literal.text);
    // A null character comes from a literal made only of quotes, which is treated as a separator.
    return !c.isNull() && !c.isSpace() && !c.isPunct() && !c.isSymbol();
}

QString assemble(const QList<Item> &items)
{
    QString pattern;
    for (const Item &item : items)
        pattern += item.text;
    // Trimming removes white space left at either end once neighbouring fields are gone.
    return pattern.trimmed();
}

// `pattern` without the fields `drop` accepts, each taken out with the
// separator that goes with it.
QString withoutFields(const QString &pattern, const std::function<bool(const QString &)> &drop)
{
    // For example, "dddd, MMMM d, yyyy" with weekday and year dropped loses "dddd" with the ", "
    // after it, then "yyyy" with the ", " before it, leaving "MMMM d".
    QList<Item> items = tokenize(pattern);
    for (qsizetype i = 0; i < items.size();) {
        if (!items[i].isField || !drop(items[i].text)) {
            ++i;
            continue;
        }
        // Its own suffix goes with it.
        if (i + 1 < items.size() && !items[i + 1].isField && bindsToPrevious(items[i + 1]))
            items.removeAt(i + 1);
        // A field is leading when no field precedes it, even if literals do.
        bool fieldBefore = false;
        for (qsizetype j = 0; j < i; ++j)
            fieldBefore = fieldBefore || items[j].isField;
        if (!fieldBefore) {
            // Leading: the separator after it goes.
            if (i + 1 < items.size() && !items[i + 1].isField)
                items.removeAt(i + 1);
            items.removeAt(i);
            // Literals left in front of the new first field are stripped, and the scan restarts
            // from the beginning.
            while (!items.isEmpty() && !items.first().isField)
                items.removeFirst();
            i = 0;
            continue;
        }
        items.removeAt(i);
        // Otherwise the separator before it goes, unless that is the
        // previous field's own suffix.
        if (i - 1 >= 0 && !items[i - 1].isField && !bindsToPrevious(items[i - 1])) {
            // In "d 'de' MMMM 'de' yyyy", dropping the year also removes " 'de' " because it
            // starts with a space. In "y年M月d日", the 年 after the year goes with it as the year's
            // own suffix.
            items.removeAt(i - 1);
            --i;
        }
    }
    // Trailing separators go, but a trailing suffix such as 日 stays with its field.
    while (!items.isEmpty() && !items.last().isField && !bindsToPrevious(items.last()))
        items.removeLast();
    return assemble(items);
}

bool isYear(const QString &field) { return field.startsWith(QLatin1Char('y')); }
// Only the three- and four-letter weekday names match, so the day numbers "d" and "dd" are kept.
bool isWeekday(const QString &field) { return field == QLatin1String("ddd") || field == QLatin1String("dddd"); }
bool isDayPeriod(const QString &field) { return field.startsWith(QLatin1Char('a')) || field.startsWith(QLatin1Char('A')); }
bool isSecondOrBelow(const QString &field)
{
    // Fractional seconds and the time-zone field are dropped together with seconds.
    return field.startsWith(QLatin1Char('s')) || field.startsWith(QLatin1Char('z')) || field.startsWith(QLatin1Char('t'));
}

} // namespace

QString monthDayPattern(const QLocale &locale)
{
    return withoutFields(locale.dateFormat(QLocale::LongFormat),
                         [](const QString &field) { return isYear(field) || isWeekday(field); });
}

QString weekdayDayMonthPattern(const QLocale &locale)
{
    return withoutFields(locale.dateFormat(QLocale::LongFormat), isYear);
}

QString hourMinutePattern(const QLocale &locale)
{
    return withoutFields(locale.timeFormat(QLocale::ShortFormat), isSecondOrBelow);
}

QString hourPattern(const QLocale &locale)
{
    return withoutFields(locale.timeFormat(QLocale::ShortFormat), [](const QString &field) {
        // Dropping minutes as well leaves the hour with its day period in 12-hour locales, for
        // example "h AP".
        return isSecondOrBelow(field) || field.startsWith(QLatin1Char('m'));
    });
}

QString hourMinuteWithoutDayPeriodPattern(const QLocale &locale)
{
    return withoutFields(locale.timeFormat(QLocale::ShortFormat),
                         [](const QString &field) { return isSecondOrBelow(field) || isDayPeriod(field); });
}

QString monthDay(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, monthDayPattern(locale));
}

QString weekdayDayMonth(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, weekdayDayMonthPattern(locale));
}

QString hourMinute(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, hourMinutePattern(locale));
}

QString hour(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, hourPattern(locale));
}

QString hourMinuteWithoutDayPeriod(const QTime &time, const QLocale &locale)
{
    // Without its period an "h" field counts 0-23, so a 12-hour locale's
    // hour is moved onto the 12-hour dial first.
    QTime shown = time;
    const QList<Item> items = tokenize(locale.timeFormat(QLocale::ShortFormat));
    const bool twelveHour = std::any_of(items.cbegin(), items.cend(),
                                        [](const Item &item) { return item.isField && isDayPeriod(item.text); });
    if (twelveHour && time.isValid()) {
        // Hour 0 shows as 12, hour 13 as 1, and hour 12 stays 12.
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        shown = QTime(hour12, time.minute(), time.second());
    }
    return locale.toString(shown, hourMinuteWithoutDayPeriodPattern(locale));
}

std::optional<QTime> parseHourMinute(const QString &text, const QLocale &locale)
{
    // simplified trims the text and collapses inner white space, so "9   pm" matches "h ap".
    const QString typed = text.simplified();
    if (typed.isEmpty())
        return std::nullopt;
    // The first pattern that yields a valid time wins. "21" fails every earlier pattern and is
    // read by the final "H", while "9 pm" is read by "h ap".
    const QStringList patterns = {
        hourMinutePattern(locale), QStringLiteral("H:mm"), QStringLiteral("H.mm"), QStringLiteral("h:mm ap"),
        QStringLiteral("h:mmap"), QStringLiteral("h ap"), QStringLiteral("hap"), QStringLiteral("H"),
    };
    for (const QString &pattern : patterns) {
        const QTime time = locale.toTime(typed, pattern);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString monthName(int month, const QLocale &locale)
{
    return locale.standaloneMonthName(month, QLocale::LongFormat);
}

QString weekdayName(const QDate &date, const QLocale &locale)
{
    return locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString monthYear(const QDate &date, const QLocale &locale)
{
    QLocale plain = locale;
    // The group separator is omitted so the year shows as "2026" rather than with a thousands
    // separator, while still using the locale's digits.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return monthName(date.month(), locale) + QLatin1Char(' ') + plain.toString(date.year());
}

QString dayNumber(const QDate &date, const QLocale &locale)
{
    return locale.toString(date.day());
}

QString capitalizedFirst(const QString &text, const QLocale &locale)
{
    if (text.isEmpty())
        return text;
    // The first grapheme's upper case, which may be longer than one unit.
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return locale.toUpper(text.left(length)) + text.mid(length);
}

} // namespace tollis::app::DateFormat
