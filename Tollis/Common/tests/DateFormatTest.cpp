/*
 * Checks DateFormat's locale-aware formatting and time parsing against fixed expectations. One
 * table drives every formatter for five locales with the same date and times. The standalone names
 * and capitalizedFirst, including its empty case, are checked on their own. The parsing rows cover
 * the locale's form, common forms and rejects, and each row also checks that a locale's hourMinute
 * output parses back. The tests share nothing but constant tables.
 */
#include "DateFormat.h"

#include <gtest/gtest.h>

using namespace tollis::app;

namespace {

struct Case
{
    const char *locale;
    const char *monthDay;
    const char *weekdayDayMonth;
    const char *hourMinute; // 17:05
    const char *hour;       // 09:00
    // en_US keeps its 12-hour hour but drops the PM, giving 5:05 rather than 17:05.
    const char *withoutDayPeriod; // 17:05
    const char *monthYear;
};

// Saturday 14 March 2026. Expected texts are each locale's own long date
// pattern without its year (and weekday), and its short time pattern.
const Case cases[] = {
    {"en_US", "March 14", "Saturday, March 14", "5:05 PM", "9 AM", "5:05", "March 2026"},
    {"es_ES", "14 de marzo", "sábado, 14 de marzo", "17:05", "9", "17:05", "marzo 2026"},
    {"es_MX", "14 de marzo", "sábado, 14 de marzo", "17:05", "09", "17:05", "marzo 2026"},
    {"de_DE", "14. März", "Samstag, 14. März", "17:05", "09", "17:05", "März 2026"},
    {"ja_JP", "3月14日", "3月14日土曜日", "17:05", "9", "17:05", "3月 2026"},
};

} // namespace

TEST(DateFormatTest, derivesEachFormatFromTheLocalesOwnPatterns)
{
    const QDate date(2026, 3, 14);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateFormat::monthDay(date, locale), QString::fromUtf8(c.monthDay));
        EXPECT_EQ(DateFormat::weekdayDayMonth(date, locale), QString::fromUtf8(c.weekdayDayMonth));
        EXPECT_EQ(DateFormat::hourMinute(QTime(17, 5), locale), QString::fromUtf8(c.hourMinute));
        // The leading zero comes from each locale's short time pattern: es_ES gives 9, while es_MX
        // and de_DE give 09.
        EXPECT_EQ(DateFormat::hour(QTime(9, 0), locale), QString::fromUtf8(c.hour));
        EXPECT_EQ(DateFormat::hourMinuteWithoutDayPeriod(QTime(17, 5), locale), QString::fromUtf8(c.withoutDayPeriod));
        EXPECT_EQ(DateFormat::monthYear(date, locale), QString::fromUtf8(c.monthYear));
    }
}

TEST(DateFormatTest, namesAreStandaloneAndYearsHaveNoGroupSeparator)
{
    // Polish and Russian decline month names after a day; titles use the
    // nominative form.
    EXPECT_EQ(DateFormat::monthName(3, QLocale(QStringLiteral("ru_RU"))), QStringLiteral("март"));
    EXPECT_EQ(DateFormat::weekdayName(QDate(2026, 3, 14), QLocale(QStringLiteral("es_ES"))), QStringLiteral("sábado"));
    EXPECT_EQ(DateFormat::monthYear(QDate(2026, 12, 1), QLocale(QStringLiteral("en_US"))), QStringLiteral("December 2026"));
    EXPECT_EQ(DateFormat::capitalizedFirst(QStringLiteral("marzo")), QStringLiteral("Marzo"));
    // An empty string comes back empty rather than failing.
    EXPECT_EQ(DateFormat::capitalizedFirst(QString()), QString());
}

TEST(DateFormatTest, readsTypedTimesInTheLocalesFormAndCommonOnes)
{
    struct Typed
    {
        const char *locale;
        const char *text;
        QTime time; // invalid: not a time
    };
    // The rejects are an hour past 23, minutes past 59, words and empty text; each expects an
    // invalid QTime.
    const Typed cases[] = {
        {"en_US", "9:30 PM", QTime(21, 30)}, {"en_US", "9:30 am", QTime(9, 30)},  {"en_US", "9:30pm", QTime(21, 30)},
        {"en_US", "9 pm", QTime(21, 0)},     {"en_US", "21:30", QTime(21, 30)},   {"en_US", " 7:05 ", QTime(7, 5)},
        {"en_US", "12:00 AM", QTime(0, 0)},  {"es_MX", "17:05", QTime(17, 5)},    {"es_ES", "17.05", QTime(17, 5)},
        {"de_DE", "8", QTime(8, 0)},         {"en_US", "25:00", QTime()},         {"en_US", "9:75", QTime()},
        {"en_US", "soon", QTime()},          {"en_US", "", QTime()},
    };
    for (const Typed &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        const std::optional<QTime> read = DateFormat::parseHourMinute(QString::fromUtf8(c.text), QLocale(QString::fromLatin1(c.locale)));
        // A nullopt result becomes an invalid QTime here, so it matches the reject rows and fails
        // any row that expects a real time.
        EXPECT_EQ(read.value_or(QTime()), c.time);
        // Whatever the locale writes, it reads back.
        const QLocale locale(QString::fromLatin1(c.locale));
        // 13:45 is past noon, so en_US's PM form is also read back; this does not depend on the
        // row's text.
        EXPECT_EQ(DateFormat::parseHourMinute(DateFormat::hourMinute(QTime(13, 45), locale), locale), QTime(13, 45));
    }
}
