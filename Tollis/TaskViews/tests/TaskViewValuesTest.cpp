// The small values the task views pass around: the view modes and their
// raw values, the quadrants' keys and their mirror for QML, the aggregates'
// identities, and the one-line form of titles.
#include "EisenhowerQuadrant.h"
#include "ProjectWithDefaultListEntity.h"
#include "ProjectWithListsEntity.h"
#include "TaskItem.h"
#include "TaskListViewModeEnum.h"
#include "TaskListWithTasksEntity.h"
#include "SystemSymbol.h"
#include "TaskRowsModel.h"

#include <QtPrinting.h>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;

namespace {

TEST(TaskListViewModeTest, rawValuesAndTitleKeysInPickerOrder)
{
    // allCases fixes the picker's order, with Tasks first and Detail second, and holds exactly two
    // entries, so a new mode has to be added here as well.
    ASSERT_EQ(TaskListViewMode::allCases.size(), 2u);
    EXPECT_EQ(TaskListViewMode::allCases[0], TaskListViewModeEnum::Tasks);
    EXPECT_EQ(TaskListViewMode::allCases[1], TaskListViewModeEnum::Detail);
    EXPECT_EQ(TaskListViewMode::rawValue(TaskListViewModeEnum::Tasks), QStringLiteral("tasks"));
    EXPECT_EQ(TaskListViewMode::rawValue(TaskListViewModeEnum::Detail), QStringLiteral("detail"));
    // id() gives the same text as rawValue(), as the Detail case shows.
    EXPECT_EQ(TaskListViewMode::id(TaskListViewModeEnum::Detail), QStringLiteral("detail"));
    EXPECT_EQ(TaskListViewMode::titleKey(TaskListViewModeEnum::Tasks), QStringLiteral("task-list-view-mode-tasks"));
    EXPECT_EQ(TaskListViewMode::titleKey(TaskListViewModeEnum::Detail), QStringLiteral("task-list-view-mode-detail"));
}

// Reading back is an exact, case-sensitive match.
TEST(TaskListViewModeTest, onlyTheExactRawValuesReadBack)
{
    EXPECT_EQ(TaskListViewMode::fromRawValue(QStringLiteral("tasks")), TaskListViewModeEnum::Tasks);
    EXPECT_EQ(TaskListViewMode::fromRawValue(QStringLiteral("detail")), TaskListViewModeEnum::Detail);
    // Other casings, a leading or trailing space and unknown names such as "matrix" each give no
    // value; `<< other` names the failing input.
    for (const char *other : {"Tasks", "DETAIL", " tasks", "tasks ", "", "matrix"})
        EXPECT_FALSE(TaskListViewMode::fromRawValue(QString::fromUtf8(other)).has_value()) << other;
}

// Each title key is a translation key. It does not follow the enum case names: doIt gives
// "eisenhower-tag-do" and delete_ gives "eisenhower-tag-delete".
TEST(EisenhowerTagDisplayTest, titleKeysAreTheQuadrantsKeysNotTheirCaseNames)
{
    EXPECT_EQ(EisenhowerTagDisplay::titleKey(EisenhowerTagEnum::doIt), QStringLiteral("eisenhower-tag-do"));
    EXPECT_EQ(EisenhowerTagDisplay::titleKey(EisenhowerTagEnum::planning), QStringLiteral("eisenhower-tag-planning"));
    EXPECT_EQ(EisenhowerTagDisplay::titleKey(EisenhowerTagEnum::delegate), QStringLiteral("eisenhower-tag-delegate"));
    EXPECT_EQ(EisenhowerTagDisplay::titleKey(EisenhowerTagEnum::delete_), QStringLiteral("eisenhower-tag-delete"));
    // The instance methods take the QML-side EisenhowerQuadrant. That enum has a None value with
    // its own key, and the domain tag has no such case.
    EisenhowerTagDisplay display;
    EXPECT_EQ(display.titleKeyOf(EisenhowerQuadrant::None), QStringLiteral("eisenhower-tag-none"));
    EXPECT_EQ(display.titleKeyOf(EisenhowerQuadrant::Delegate), QStringLiteral("eisenhower-tag-delegate"));
    // Each quadrant maps to one fixed RGB colour, compared exactly.
    EXPECT_EQ(display.colorOf(EisenhowerQuadrant::Delegate), QColor(0xF5, 0xA6, 0x23));
    EXPECT_EQ(display.colorOf(EisenhowerQuadrant::DoIt), QColor(0xE5, 0x48, 0x4D));
}

TEST(EisenhowerTagDisplayTest, pickerOffersNoneThenTheDomainOrderAndEachChoiceMapsBack)
{
    // The picker list holds ints, which the loop below casts back to EisenhowerQuadrant. None
    // comes first, then the domain's four quadrants in order.
    const QVariantList picker = EisenhowerTagDisplay().pickerQuadrantList();
    const QList<EisenhowerQuadrant> expected{EisenhowerQuadrant::None, EisenhowerQuadrant::DoIt,
                                             EisenhowerQuadrant::Planning, EisenhowerQuadrant::Delegate,
                                             EisenhowerQuadrant::Delete};
    ASSERT_EQ(picker.size(), expected.size());
    for (qsizetype i = 0; i < picker.size(); ++i)
        EXPECT_EQ(static_cast<EisenhowerQuadrant>(picker.at(i).toInt()), expected.at(i)) << i;

    // None and a missing tag map to each other in both directions.
    EXPECT_FALSE(EisenhowerTagDisplay::tag(EisenhowerQuadrant::None).has_value());
    EXPECT_EQ(EisenhowerTagDisplay::quadrant(std::nullopt), EisenhowerQuadrant::None);
    // Every domain tag survives the trip to a quadrant and back, so no two tags share a quadrant.
    for (const EisenhowerTagEnum tag : tollis::tasks::EisenhowerTag::allCases)
        EXPECT_EQ(EisenhowerTagDisplay::tag(EisenhowerTagDisplay::quadrant(tag)), tag);
}

// Each aggregate's id() is the id of its outer entity, whatever it contains.
TEST(TaskAggregatesTest, identitiesAreTheProjectsAndTheLists)
{
    const tollis::tasks::ProjectEntity project{.prjName = QStringLiteral("Launch")};
    const tollis::tasks::TaskListEntity listA{.prjId = project.prjId, .talName = QStringLiteral("A")};
    const tollis::tasks::TaskListEntity listB{.prjId = project.prjId, .talName = QStringLiteral("B")};
    // Two values of one project with other lists are the same row.
    EXPECT_EQ(ProjectWithListsEntity({project, {listA}}).id(), ProjectWithListsEntity({project, {listA, listB}}).id());
    // An empty list of lists still gives the project's id.
    EXPECT_EQ(ProjectWithListsEntity({project, {}}).id(), project.prjId);
    EXPECT_EQ(TaskListWithTasksEntity({listA, {}}).id(), listA.talId);
    // The form with a default list reports the project's id even when it has no default list and
    // no tasks.
    EXPECT_EQ(ProjectWithDefaultListEntity({project, std::nullopt, {}}).id(), project.prjId);
}

// TaskItem wraps one TaskEntity and exposes its fields read-only, and entity() returns the wrapped
// record.
TEST(TaskItemTest, showsTheEntityWithAnUpperCaseIdentifier)
{
    const QUuid id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    const TaskItem item({.tasId = id, .tasTitle = QStringLiteral("Call"), .tasIsDone = true,
                         .tasEisenhowerTag = EisenhowerTagEnum::planning});
    // idText() gives the identifier in upper case with hyphens and no braces, although it was
    // parsed from lower-case text.
    EXPECT_EQ(item.idText(), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    EXPECT_EQ(item.title(), QStringLiteral("Call"));
    EXPECT_TRUE(item.isDone());
    EXPECT_EQ(item.quadrant(), EisenhowerQuadrant::Planning);
    EXPECT_EQ(item.entity().tasId, id);
}

TEST(SingleLineTest, everyLineBreakBecomesASpace)
{
    EXPECT_EQ(singleLine(QStringLiteral("a\nb\r\nc\u2028d\u2029e\u0085f\vg")), QStringLiteral("a b  c d e f g"));
    // Ordinary spaces are kept, and nothing is trimmed.
    EXPECT_EQ(singleLine(QStringLiteral("  plain  ")), QStringLiteral("  plain  "));
}

TEST(TaskViewSymbolsTest, everySymbolOfTheTaskViewsHasAPictureOfItsOwnWithoutAnIconTheme)
{
    // An unknown symbol name yields the neutral fallback picture. Each name in the list must
    // resolve to some other file, so every symbol the task views use is bundled.
    const QString neutral = SystemSymbol::fallbackFile(QStringLiteral("no.such.symbol"));
    for (const char *name : {"pencil", "circle", "checkmark.circle.fill", "plus.circle.fill", "chevron.left",
                             "chevron.right", "list.bullet", "star.fill", "trash"})
        EXPECT_NE(SystemSymbol::fallbackFile(QString::fromLatin1(name)), neutral) << name;
}

} // namespace
