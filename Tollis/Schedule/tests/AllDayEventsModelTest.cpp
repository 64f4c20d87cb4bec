/*
 * Tests AllDayEventsModel. Rows follow the order given, meetings that are not all-day are still
 * shown, and two meetings sharing an id stay two rows. A reload keeps, moves and updates rows
 * rather than reinserting them, and neighbourOf picks the row that takes focus after a removal.
 * QAbstractItemModelTester aborts the test on any inconsistent model signal.
 */
#include "AllDayEventsModel.h"

#include "QtPrinting.h"
#include "ScheduleTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::MeetEntity;
using tollis::test::backendMeet;
using tollis::test::onDay;

namespace {

QStringList titles(const AllDayEventsModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row), AllDayEventsModel::TitleRole).toString());
    return names;
}

MeetEntity allDay(const char *name)
{
    // A meeting from midnight lasting 86400 seconds, marked all-day.
    MeetEntity meet = backendMeet(name, onDay(0, 0), 86400);
    meet.metIsAllDay = true;
    return meet;
}

} // namespace

TEST(AllDayEventsModelTest, rowsStandInTheGivenOrderAndStayWhileTheirMeetingDoes)
{
    AllDayEventsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model.isEmpty());

    const MeetEntity holiday = allDay("Holiday");
    const MeetEntity trip = allDay("Trip");
    // Not all-day, but handed in: shown all the same.
    const MeetEntity timed = backendMeet("Timed", onDay(9, 0));
    MeetEntity copy = allDay("Trip (copy)");
    // Sharing trip's id gives the rows the keys (trip, 0) and (trip, 1).
    copy.metId = trip.metId;
    model.setMeets({trip, holiday, timed, copy});
    EXPECT_EQ(titles(model), (QStringList{"Trip", "Holiday", "Timed", "Trip (copy)"}));
    EXPECT_EQ(model.data(model.index(1), AllDayEventsModel::MeetRole).value<MeetEntity>(), holiday);
    const QPersistentModelIndex tripRow = model.index(0);
    const QPersistentModelIndex copyRow = model.index(3);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    MeetEntity renamed = holiday;
    renamed.metName = QStringLiteral("Public holiday");
    // Renamed keeps holiday's id, so its row is updated in place; only the timed row goes.
    model.setMeets({renamed, trip, copy});
    EXPECT_EQ(titles(model), (QStringList{"Public holiday", "Trip", "Trip (copy)"}));
    EXPECT_EQ(removed.count(), 1) << "the timed meeting";
    EXPECT_EQ(inserted.count(), 0);
    // The persistent indexes follow the rows to their new places, which shows they were moved, not
    // removed and inserted again.
    EXPECT_EQ(tripRow.row(), 1);
    EXPECT_EQ(copyRow.row(), 2);

    model.setMeets({});
    EXPECT_TRUE(model.isEmpty());
}

TEST(AllDayEventsModelTest, theRowBesideARemovedOneTakesTheKeyboard)
{
    const MeetEntity first = allDay("First");
    const MeetEntity middle = allDay("Middle");
    const MeetEntity last = allDay("Last");
    const auto id = [](const MeetEntity &meet) { return meet.metId.toString(QUuid::WithoutBraces); };
    AllDayEventsModel model;
    model.setMeets({first, middle, last});
    EXPECT_EQ(model.rowOf(id(middle)), 1);
    // The next row is chosen where one exists; the last row falls back to the one before it.
    EXPECT_EQ(model.neighbourOf(id(first)), 1) << "the next";
    EXPECT_EQ(model.neighbourOf(id(middle)), 2) << "the next";
    EXPECT_EQ(model.neighbourOf(id(last)), 1) << "the one before";
    EXPECT_EQ(model.neighbourOf(QUuid::createUuid().toString(QUuid::WithoutBraces)), -1) << "not in the list";
    model.setMeets({middle});
    EXPECT_EQ(model.neighbourOf(id(middle)), -1) << "alone";
}
