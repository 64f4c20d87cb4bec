// The provider picker's own state: the preselection each time it comes on
// screen, an empty offer, and a change of the offer while it stays.
#include "CalendarProviderPickerModel.h"

#include <QtPrinting.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using tollis::app::CalendarProviderPickerModel;

namespace {

const QString eventKit = QStringLiteral("eventKit");

TEST(CalendarProviderPickerModelTest, eachShowingStartsAtTheFirstKindOffered)
{
    CalendarProviderPickerModel picker;
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Unknown texts and repeats are no rows.
    picker.setProviders({QStringLiteral("google"), eventKit, eventKit});
    EXPECT_EQ(picker.providers(), QStringList{eventKit});
    EXPECT_EQ(picker.rowCount(), 1);
    EXPECT_EQ(picker.index(0).data(CalendarProviderPickerModel::DisplayNameRole).toString(), QStringLiteral("iOS calendar"));
    EXPECT_FALSE(picker.canContinue()) << "nothing chosen before it comes on screen";

    QSignalSpy selectionChanged(&picker, &CalendarProviderPickerModel::selectedProviderChanged);
    picker.appear();
    EXPECT_EQ(picker.selectedProvider(), eventKit);
    EXPECT_TRUE(picker.canContinue());
    EXPECT_TRUE(picker.index(0).data(CalendarProviderPickerModel::IsSelectedRole).toBool());

    // A click on the chosen row, or on no row, changes nothing.
    picker.select(0);
    picker.select(3);
    EXPECT_EQ(selectionChanged.count(), 1);

    // The offer changes while it stays on screen: the choice stays too.
    picker.setProviders({});
    EXPECT_EQ(picker.rowCount(), 0);
    EXPECT_EQ(picker.selectedProvider(), eventKit);
    EXPECT_TRUE(picker.canContinue());

    // Shown again with nothing to offer: nothing chosen, Continue off.
    picker.appear();
    EXPECT_TRUE(picker.selectedProvider().isEmpty());
    EXPECT_FALSE(picker.canContinue());

    picker.setProviders({eventKit});
    EXPECT_FALSE(picker.canContinue()) << "a new offer chooses nothing by itself";
    picker.appear();
    EXPECT_EQ(picker.selectedProvider(), eventKit);
}

} // namespace
