/*
 * Checks that the library installs its translation tables. Mexican Spanish gets the Spanish text,
 * while German falls back to the English text for each id.
 */
#include "MeetingsLocalization.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using tollis::meetings::MeetingsLocalization;

TEST(MeetingsLocalization, SpanishAndEnglishTablesTravelWithTheLibrary)
{
    ASSERT_TRUE(MeetingsLocalization::install(QLocale(QLocale::Spanish, QLocale::Mexico)));
    EXPECT_EQ(qtTrId("eventkit-meet-untitled"), QStringLiteral("Evento sin título"));
    ASSERT_TRUE(MeetingsLocalization::install(QLocale(QLocale::German)));
    EXPECT_EQ(qtTrId("eventkit-meet-untitled"), QStringLiteral("Untitled event"));
    EXPECT_EQ(qtTrId("eventkit-meet-no-default-calendar"), QStringLiteral("There is no calendar to save the event in"));
}
