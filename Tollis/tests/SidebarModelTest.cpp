#include "SidebarModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using tollis::app::SidebarItemEnum;
using tollis::app::SidebarModel;

namespace {

TEST(SidebarModelTest, threeDestinationsInSidebarOrderWithEveryRoleNamed)
{
    SidebarModel model;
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
    for (int role = SidebarModel::ItemRole; role <= SidebarModel::IconNameRole; ++role)
        EXPECT_TRUE(names.contains(role)) << role;
}

} // namespace
