/*
 * Checks RecurrenceSummaryUtil::summary against a table of rules and locales, installing each
 * row's locale and translation tables for that row only. It also checks that RepeatOption and
 * MeetRecurrenceFrequency map to each other and back, and that every option's label id has a
 * translation in the English and Spanish tables.
 */
#include "RecurrenceSummaryUtil.h"
#include "RepeatOption.h"

#include "EventsTestSupport.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::MeetRecurrenceFrequency;
using tollis::test::LocaleAndTables;

namespace {

// Short names that keep the table rows on one line each.
constexpr auto none = MeetRecurrenceFrequency::none;
constexpr auto daily = MeetRecurrenceFrequency::daily;
constexpr auto weekly = MeetRecurrenceFrequency::weekly;
constexpr auto monthly = MeetRecurrenceFrequency::monthly;

struct Case
{
    const char *locale;
    MeetRecurrenceFrequency frequency;
    // The days read Monday first and Sunday last, whatever the order given. So {6, 4, 2} reads
    // Monday, Wednesday, Friday, and {1, 2} reads Monday and Sunday. Numbers outside 1 to 7 are
    // skipped: {0, 3} gives Tuesday, while {0, 8, 99} gives no summary at all.
    QSet<qint64> weekdays;
    const char *summary; // nullptr: none
};

// Weekday numbers: 1 Sunday, 2 Monday ... 7 Saturday. The texts are our
// tables' own; the day names are the locale's, lower-cased, and plural in
// Spanish.
const Case cases[] = {
    {"en_US", none, {}, nullptr},
    {"en_US", none, {2, 3}, nullptr},
    {"en_US", daily, {}, "Every day"},
    {"en_US", daily, {4}, "Every day"},
    {"en_US", monthly, {4}, "Every month"},
    {"en_US", weekly, {}, nullptr},
    {"en_US", weekly, {1, 2, 3, 4, 5, 6, 7}, "Every day"},
    {"en_US", weekly, {7, 1}, "Every weekend"},
    {"en_US", weekly, {2, 3, 4, 5, 6}, "Every weekday"},
    {"en_US", weekly, {2}, "Every monday"},
    {"en_US", weekly, {1, 2}, "Every monday and sunday"},
    {"en_US", weekly, {6, 4, 2}, "Every monday, wednesday and friday"},
    {"en_US", weekly, {2, 3, 4, 5, 6, 7}, "Every monday, tuesday, wednesday, thursday, friday and saturday"},
    {"en_US", weekly, {1, 2, 3, 4, 5, 6}, "Every monday, tuesday, wednesday, thursday, friday and sunday"},
    {"en_US", weekly, {0, 8, 99}, nullptr},
    {"en_US", weekly, {0, 3}, "Every tuesday"},
    {"es_MX", weekly, {7}, "Todos los sábados"},
    {"es_ES", weekly, {1, 7, 4}, "Todos los miércoles, sábados y domingos"},
    {"es_MX", weekly, {2, 3}, "Todos los lunes y martes"},
    {"es_MX", weekly, {2, 3, 4, 5, 6}, "De lunes a viernes"},
    {"es_MX", daily, {}, "Todos los días"},
    // No plural outside Spanish, even for a name without "s"; a locale
    // without a language reads as English.
    {"pt_BR", weekly, {7}, "Every sábado"},
    {"C", weekly, {7, 2}, "Every monday and saturday"},
};

} // namespace

// For none, daily and monthly the weekday set has no effect. For weekly, the whole week, the
// weekend and Monday to Friday each have a text of their own.
TEST(RecurrenceSummaryUtilTest, summarisesEachRuleInTheUsersLanguage)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + (c.summary ? c.summary : "(none)"));
        LocaleAndTables locale(QString::fromLatin1(c.locale));
        const std::optional<QString> summary = RecurrenceSummaryUtil::summary(c.frequency, c.weekdays);
        // An ASSERT, so a wrong presence ends the test before *summary could be read from an empty
        // optional.
        ASSERT_EQ(summary.has_value(), c.summary != nullptr);
        if (c.summary) {
            EXPECT_EQ(*summary, QString::fromUtf8(c.summary));
        }
    }
}

TEST(RecurrenceSummaryUtilTest, repeatOptionsMapToFrequenciesBothWays)
{
    const QList<RepeatOption> expected = {RepeatOption::Never, RepeatOption::Day, RepeatOption::Week, RepeatOption::Month};
    // The options are listed in this order: Never, Day, Week, Month.
    EXPECT_EQ(allRepeatOptions(), expected);
    for (const MeetRecurrenceFrequency frequency : {none, daily, weekly, monthly})
        EXPECT_EQ(resolvedFrequency(repeatOptionFor(frequency)), frequency);
    EXPECT_EQ(repeatOptionFor(weekly), RepeatOption::Week);
    EXPECT_STREQ(labelKey(RepeatOption::Month), "create-event-repeat-option-month");
    // Every label has a text in both tables.
    for (const char *locale : {"en_US", "es_ES"}) {
        LocaleAndTables tables(QString::fromLatin1(locale));
        for (const RepeatOption option : allRepeatOptions())
            EXPECT_NE(qtTrId(labelKey(option)), QString::fromLatin1(labelKey(option))) << locale;
    }
}
