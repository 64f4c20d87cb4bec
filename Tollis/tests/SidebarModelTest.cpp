/*
 * Checks SidebarModel in two ways. The first test checks that it holds three rows in a fixed
 * order, and that each row answers its item, title key, title and icon name roles. It also checks
 * that every role from ItemRole to IconNameRole has a name. The second test checks that rowForKey
 * maps Up, Down, Home and End to a row clamped at the ends, and gives -1 for other keys.
 */
#include "SidebarModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using tollis::app::SidebarItemEnum;
using tollis::app::SidebarModel;

namespace {

TEST(SidebarModelTest, threeDestinationsInSidebarOrderWithEveryRoleNamed)
{
    SidebarModel model;
    // The tester watches the model for the rest of the test and stops it at the first breach of
    // the item-model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    struct Row
    {
        SidebarItemEnum item;
        QString titleKey;
        QString iconName;
    };
    const Row expected[] = {
        {SidebarItemEnum::Schedule, QStringLiteral("sidebar-agenda-link"), QStringLiteral("calendar")},
        {SidebarItemEnum::Projects, QStringLiteral("sidebar-projects-link"), QStringLiteral("checklist")},
        {SidebarItemEnum::Bitacora, QStringLiteral("sidebar-bitacora-link"), QStringLiteral("book.closed")},
    };
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row, 0);
        // The row of an item is its position, which the window's selection uses.
        EXPECT_EQ(index.data(SidebarModel::ItemRole).toInt(), int(expected[row].item));
        EXPECT_EQ(int(expected[row].item), row);
        EXPECT_EQ(index.data(SidebarModel::TitleKeyRole).toString(), expected[row].titleKey);
        // No tables are loaded here: a missing key shows the key.
        EXPECT_EQ(index.data(SidebarModel::TitleRole).toString(), expected[row].titleKey);
        EXPECT_EQ(index.data(SidebarModel::IconNameRole).toString(), expected[row].iconName);
    }

    const QHash<int, QByteArray> names = model.roleNames();
    // This walks every integer between the two roles, so it assumes the roles are numbered
    // consecutively.
    for (int role = SidebarModel::ItemRole; role <= SidebarModel::IconNameRole; ++role)
        EXPECT_TRUE(names.contains(role)) << role;
}

TEST(SidebarModelTest, arrowHomeAndEndKeysMoveBetweenRowsWithoutWrapping)
{
    const SidebarModel model;
    struct Case
    {
        const char *name;
        int row;
        int key;
        int expected;
    };
    // Each case gives a start row, a key and the row expected back. With three rows, Down from row
    // 2 stays at 2 rather than wrapping to 0.
    const Case cases[] = {
        {"down from the first", 0, Qt::Key_Down, 1},
        {"down from the last stays", 2, Qt::Key_Down, 2},
        {"up from the last", 2, Qt::Key_Up, 1},
        {"up from the first stays", 0, Qt::Key_Up, 0},
        {"home", 2, Qt::Key_Home, 0},
        {"end", 0, Qt::Key_End, 2},
        {"another key is left to others", 1, Qt::Key_Left, -1},
        {"tab is left to focus navigation", 1, Qt::Key_Tab, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.rowForKey(c.row, c.key), c.expected);
    }
}

} // namespace
