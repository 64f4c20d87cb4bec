/*
 * Checks that Weekday maps each Qt day to a Sunday-first number from 1 to 7, maps it back, and
 * rejects 0 and 8.
 */
#include "Weekday.h"

#include <gtest/gtest.h>

using namespace tollis::meetings;

TEST(WeekdayTest, convertsBetweenSundayFirstAndQtNumbering)
{
    struct Case { int qt; int meet; } const cases[] = {
        {Qt::Monday, 2}, {Qt::Tuesday, 3}, {Qt::Wednesday, 4}, {Qt::Thursday, 5},
        {Qt::Friday, 6}, {Qt::Saturday, 7}, {Qt::Sunday, 1},
    };
    for (const Case &c : cases) {
        // Tags any failure with its Qt day, since all seven cases share one test.
        SCOPED_TRACE(c.qt);
        EXPECT_EQ(Weekday::fromQt(c.qt), c.meet);
        EXPECT_EQ(Weekday::toQt(c.meet), c.qt);
    }
    EXPECT_FALSE(Weekday::isValid(0));
    EXPECT_FALSE(Weekday::isValid(8));
}
