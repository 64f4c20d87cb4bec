// The quadrants' raw values and colours, and the entities' defaults.

#include "EisenhowerTagEnum.h"
#include "TaskEntity.h"

#include <gtest/gtest.h>

namespace tollis::tasks {
namespace {

// Each quadrant is checked against one row: its place in allCases, its raw value, an id equal to
// that raw value, its colour, and the round trip through fromRawValue.
TEST(EisenhowerTag, RawValuesColoursAndOrder)
{
    struct Row
    {
        EisenhowerTagEnum tag;
        const char *rawValue;
        const char *colorHex;
    };
    const Row rows[] = {{EisenhowerTagEnum::doIt, "do", "#E5484D"},
                        {EisenhowerTagEnum::planning, "planning", "#3E8BFF"},
                        {EisenhowerTagEnum::delegate, "delegate", "#F5A623"},
                        {EisenhowerTagEnum::delete_, "delete", "#8E8E93"}};
    // This check is fatal, so the loop below never reads allCases past its end.
    ASSERT_EQ(EisenhowerTag::allCases.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].rawValue);
        EXPECT_EQ(EisenhowerTag::allCases[i], rows[i].tag) << "declaration order";
        EXPECT_EQ(EisenhowerTag::rawValue(rows[i].tag), QLatin1String(rows[i].rawValue));
        EXPECT_EQ(EisenhowerTag::id(rows[i].tag), QLatin1String(rows[i].rawValue));
        EXPECT_EQ(EisenhowerTag::colorHex(rows[i].tag), QLatin1String(rows[i].colorHex));
        EXPECT_EQ(EisenhowerTag::fromRawValue(QLatin1String(rows[i].rawValue)), rows[i].tag);
    }
}

TEST(EisenhowerTag, OnlyTheExactRawValuesMakeAQuadrant)
{
    // Matching is exact: a different case, surrounding spaces, the empty string and other
    // spellings all give no quadrant.
    for (const char *text : {"Do", "doIt", " do", "do ", "", "DELETE", "urgent_important"})
        EXPECT_FALSE(EisenhowerTag::fromRawValue(QString::fromLatin1(text))) << text;
}

TEST(TaskEntity, DefaultsGiveAFreshIdentifierAndAnOpenTaskWithoutDateOrQuadrant)
{
    const TaskEntity first{.tasTitle = QStringLiteral("a")};
    const TaskEntity second{.tasTitle = QStringLiteral("b")};
    EXPECT_FALSE(first.tasId.isNull());
    // The two default-built tasks must differ, so each construction makes a new id rather than
    // sharing one; done, due date and quadrant all start empty.
    EXPECT_NE(first.tasId, second.tasId);
    EXPECT_FALSE(first.tasIsDone);
    EXPECT_FALSE(first.tasDueDate);
    EXPECT_FALSE(first.tasEisenhowerTag);
}

} // namespace
} // namespace tollis::tasks
