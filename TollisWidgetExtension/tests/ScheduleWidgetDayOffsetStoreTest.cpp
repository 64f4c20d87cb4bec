/*
 * Tests the stored day offset that the widget's previous and next chevrons move: how stored text
 * is read, how values are clamped when saved, and how one step moves the offset. Each intent steps
 * the offset and asks every widget to rebuild by writing a reload request file. When the shared
 * container path is not a folder, the offset reads as today and nothing is written.
 */
#include "ScheduleWidgetDayOffsetStore.h"
#include "ShowNextScheduleDayIntent.h"
#include "ShowPreviousScheduleDayIntent.h"

#include <TestEnvironment.h>
#include <TestFiles.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

using tollis::platform::WidgetCenter;
using namespace tollis::widget;

namespace {

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

QString offsetFile()
{
    // The offset lives in one small JSON file inside the shared group folder under the data home.
    return tollis::test::dataHome() + QStringLiteral("/group.tollis/scheduleWidgetDayOffset.json");
}

void storeText(const QByteArray &text)
{
    ASSERT_TRUE(tollis::test::writeFile(offsetFile(), text));
}

TEST(ScheduleWidgetDayOffsetStore, ReadsOneWholeNumberAndAnythingElseAsToday)
{
    struct Case { const char *name; QByteArray text; qint64 expected; };
    // Only a single JSON integer that fits in signed 64 bits is taken, with blanks around it
    // allowed. A fraction, a string, an array, two numbers or a value one past either 64-bit end
    // all read as 0. Values beyond ten are returned unclamped.
    const Case cases[] = {
        {"negative", "-2", -2},
        {"beyondTheStoresBoundKeptAsRead", "25", 25},
        {"negativeBeyondTheBound", "-25", -25},
        {"largestInteger", "9223372036854775807", int64Max},
        {"smallestInteger", "-9223372036854775808", int64Min},
        {"blanksAround", " 3\n", 3},
        {"fraction", "3.5", 0},
        {"jsonText", "\"3\"", 0},
        {"notJson", "abc", 0},
        {"empty", "", 0},
        {"beyondSigned64Bits", "9223372036854775808", 0},
        {"beyondUnsigned64Bits", "18446744073709551616", 0},
        {"belowSigned64Bits", "-9223372036854775809", 0},
        {"array", "[3]", 0},
        {"twoNumbers", "3 4", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeText(c.text);
        EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), c.expected);
    }
    QFile::remove(offsetFile());
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), 0) << "no file";
}

TEST(ScheduleWidgetDayOffsetStore, SavesTheClampedNumberAloneAndOwnerOnly)
{
    struct Case { qint64 offset; QByteArray text; };
    // Saving clamps to -10..10 and writes the bare number, so 11 and the largest 64-bit value both
    // store "10".
    const Case cases[] = {{3, "3"}, {-2, "-2"}, {0, "0"}, {11, "10"}, {-11, "-10"}, {int64Max, "10"}, {int64Min, "-10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        ASSERT_TRUE(ScheduleWidgetDayOffsetStore::save(c.offset));
        EXPECT_EQ(tollis::test::readFile(offsetFile()), c.text);
    }
    // Neither group nor others may read the file.
    EXPECT_EQ(QFileInfo(offsetFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(ScheduleWidgetDayOffsetStore, OneStepMovesByADayWithinTenEitherWay)
{
    // What a chevron stores, from each stored value; the ends of the 64-bit
    // range saturate and clamp like any value out of range.
    struct Case { const char *name; std::optional<QByteArray> stored; qint64 afterPrevious; qint64 afterNext; };
    // A step adds with saturation and then clamps. So a stored 25 stepped back gives 24 and then
    // 10, not 9. The largest value stepped forward stays at the 64-bit maximum and then clamps to
    // 10.
    const Case cases[] = {
        {"noFile", std::nullopt, -1, 1},
        {"unreadable", QByteArray("abc"), -1, 1},
        {"today", QByteArray("0"), -1, 1},
        {"lowerBound", QByteArray("-10"), -10, -9},
        {"upperBound", QByteArray("10"), 9, 10},
        {"farAhead", QByteArray("25"), 10, 10},
        {"farBack", QByteArray("-25"), -10, -10},
        {"largestInteger", QByteArray("9223372036854775807"), 10, 10},
        {"smallestInteger", QByteArray("-9223372036854775808"), -10, -10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const qint64 step : {ShowPreviousScheduleDayIntent::step, ShowNextScheduleDayIntent::step}) {
            // Each direction starts from the same stored text, not from what the other direction
            // wrote.
            QFile::remove(offsetFile());
            if (c.stored)
                storeText(*c.stored);
            EXPECT_EQ(ScheduleWidgetDayOffsetStore::step(step), step < 0 ? c.afterPrevious : c.afterNext);
            EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), step < 0 ? c.afterPrevious : c.afterNext);
        }
    }
}

TEST(ScheduleWidgetDayOffsetStore, ElevenStepsBackStopAtTenDays)
{
    // Starting from no file, the tenth step reaches -10 and the eleventh stays there; the 25
    // forward steps reach 10 after twenty.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(ShowPreviousScheduleDayIntent().perform());
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), -10);
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(ShowNextScheduleDayIntent().perform());
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), 10);
}

TEST(ScheduleWidgetDayOffsetStore, AnIntentAsksEveryWidgetToRebuild)
{
    EXPECT_FALSE(QFile::exists(WidgetCenter::reloadRequestPath()));
    ASSERT_TRUE(ShowNextScheduleDayIntent().perform());
    const QByteArray first = tollis::test::readFile(WidgetCenter::reloadRequestPath());
    EXPECT_FALSE(first.isEmpty());
    ASSERT_TRUE(ShowPreviousScheduleDayIntent().perform());
    // A second request rewrites the file with different content, so a rebuild can be asked for
    // twice in a row.
    EXPECT_NE(tollis::test::readFile(WidgetCenter::reloadRequestPath()), first);
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), 0);
}

TEST(ScheduleWidgetDayOffsetStore, WithoutAContainerTheOffsetReadsTodayAndAStepWritesNothing)
{
    // A plain file where the container folder should be; there is no other
    // folder to fall back to.
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::dataHome() + QStringLiteral("/group.tollis"), "not a folder"));
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), 0);
    EXPECT_FALSE(ScheduleWidgetDayOffsetStore::save(3));
    EXPECT_FALSE(ShowNextScheduleDayIntent().perform()) << "the caller must rebuild its own widget";
    EXPECT_EQ(ScheduleWidgetDayOffsetStore::load(), 0);
    // The blocking file is left as it was.
    EXPECT_EQ(tollis::test::readFile(tollis::test::dataHome() + QStringLiteral("/group.tollis")), "not a folder");
}

} // namespace
