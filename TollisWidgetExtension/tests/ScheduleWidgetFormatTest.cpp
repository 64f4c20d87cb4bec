/*
 * Tests the text formatting for the widget: clock times, durations, capitalised weekday names and
 * the translated texts that carry a number. Times and durations must come out the same in any
 * default locale, with ASCII digits and a 12-hour clock. The cases check this by pinning the
 * default locale with a scoped helper. The translation case installs tables one after another and
 * checks that the meetings library's strings come with them.
 */
#include "ScheduleWidgetFormat.h"
#include "ScheduleWidgetLocalization.h"

#include <QtPrinting.h>

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tollis::widget;

namespace {

// Restores the default locale a case changed.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    // Default-constructed before the constructor body sets the new default, so it holds the locale
    // that was in force, and the destructor puts it back.
    QLocale m_previous;
};

const QTimeZone utc = QTimeZone::utc();

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2025, 3, 14), QTime(hour, minute), utc);
}

TEST(ScheduleWidgetFormat, TimesAreTwelveHourWithAsciiDigitsInEveryLocale)
{
    struct Case { int hour; int minute; const char *full; const char *timeOnly; };
    // Hours are two digits on a 12-hour clock, so 00:30 becomes "12:30 a.m." and 12:00 becomes
    // "12:00 p.m."; the short form drops the meridiem.
    const Case cases[] = {
        {14, 5, "02:05 p.m.", "02:05"},
        {0, 30, "12:30 a.m.", "12:30"},
        {12, 0, "12:00 p.m.", "12:00"},
        {9, 5, "09:05 a.m.", "09:05"},
        {11, 59, "11:59 a.m.", "11:59"},
        {23, 59, "11:59 p.m.", "11:59"},
    };
    // German writes 24-hour times; Arabic (Egypt) has digits of its own.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const DefaultLocale pinned(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.full);
            EXPECT_EQ(ScheduleWidgetFormat::timeText(at(c.hour, c.minute), utc), QString::fromLatin1(c.full));
            EXPECT_EQ(ScheduleWidgetFormat::timeOnlyText(at(c.hour, c.minute), utc), QString::fromLatin1(c.timeOnly));
        }
    }
}

TEST(ScheduleWidgetFormat, TimesAreWrittenInTheGivenZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // 13:05 UTC in March is 14:05 in Berlin.
    EXPECT_EQ(ScheduleWidgetFormat::timeText(at(13, 5), berlin), QStringLiteral("02:05 p.m."));
}

TEST(ScheduleWidgetFormat, DurationsAreWholeHoursAndMinutes)
{
    struct Case { double seconds; const char *text; };
    // Seconds are cut down to whole minutes, so 59 gives "0m" and 89 gives "1m"; negative, NaN and
    // infinite lengths give "0m". 1e30 saturates at 9223372036854775807 minutes, which is
    // 153722867280912930 hours with 7 minutes left over.
    const Case cases[] = {
        {0, "0m"},
        {59, "0m"},
        {-600, "0m"},
        {89, "1m"},
        {59 * 60, "59m"},
        {60 * 60, "1h"},
        {61 * 60, "1h 1m"},
        {90 * 60, "1h 30m"},
        {125 * 60, "2h 5m"},
        {24 * 3600, "24h"},
        {1500 * 60, "25h"},
        {std::nan(""), "0m"},
        {std::numeric_limits<double>::infinity(), "0m"},
        // More minutes than 64 bits hold: the largest number of minutes.
        {1e30, "153722867280912930h 7m"},
    };
    const DefaultLocale pinned(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScheduleWidgetFormat::durationText(c.seconds), QString::fromLatin1(c.text));
    }
}

TEST(ScheduleWidgetFormat, WeekdayNamesAreCapitalisedWordByWord)
{
    struct Case { const char *text; const char *expected; };
    // Each letter after a blank, hyphen or apostrophe is upper-cased and the rest are lower-cased,
    // so "it's" becomes "It'S"; the "ĳ" ligature takes its own capital.
    const Case cases[] = {
        {"miércoles", "Miércoles"},
        {"WEDNESDAY", "Wednesday"},
        {"jour de fête", "Jour De Fête"},
        {"vendredi-saint", "Vendredi-Saint"},
        {"it's", "It'S"},
        {"ĳsselmeer", "Ĳsselmeer"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScheduleWidgetFormat::capitalizedWords(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
    // 2025-03-12 is a Wednesday; Spanish writes weekday names lower-case.
    EXPECT_EQ(ScheduleWidgetFormat::weekdayName(QDate(2025, 3, 12), QLocale(QLocale::Spanish, QLocale::Spain)),
              QStringLiteral("Miércoles"));
    EXPECT_EQ(ScheduleWidgetFormat::weekdayName(QDate(2025, 3, 12), QLocale(QLocale::English)),
              QStringLiteral("Wednesday"));
}

TEST(ScheduleWidgetFormat, NumbersTakeTheirPlaceInTheTranslatedTexts)
{
    // Without a table the keys come back as they are: the day still reads
    // a blank and the number.
    EXPECT_EQ(ScheduleWidgetFormat::dayNumberText(14), QStringLiteral(" 14"));
    EXPECT_EQ(ScheduleWidgetFormat::overflowText(4), QStringLiteral("+4"));

    // With the English table installed, the overflow text gains words around the number, while the
    // day number text stays a blank and the digits.
    ASSERT_TRUE(ScheduleWidgetLocalization::install(QLocale(QLocale::English)));
    EXPECT_EQ(ScheduleWidgetFormat::dayNumberText(14), QStringLiteral(" 14"));
    EXPECT_EQ(ScheduleWidgetFormat::overflowText(4), QStringLiteral("+4 more"));
    EXPECT_EQ(qtTrId("schedule-widget-all-day"), QStringLiteral("All day"));

    ASSERT_TRUE(ScheduleWidgetLocalization::install(QLocale(QLocale::Spanish, QLocale::Spain)));
    EXPECT_EQ(ScheduleWidgetFormat::dayNumberText(7), QStringLiteral(" 7"));
    EXPECT_EQ(ScheduleWidgetFormat::overflowText(1), QStringLiteral("+1 más"));
    EXPECT_EQ(qtTrId("schedule-widget-all-day"), QStringLiteral("Todo el día"));
    EXPECT_NE(qtTrId("eventkit-meet-untitled"), QStringLiteral("eventkit-meet-untitled"))
        << "the meetings library's table comes along";
}

} // namespace
